// A small emitter of textured quads, held by value in an effect. The owner sets
// the parameters after create, starts and stops it, advances it in its update and
// draws it in its render after applying a material and setting the modelview.
// No allocation after create: particles move between two lists of a fixed pool.
#pragma once

#include "../core/list.h"

struct OvParticle : OvListItem<OvParticle> {
    float position[3];
    float velocity[3];
    float colour[4];
    float size[2];
    float life;
    float remaining;
};

struct OvParticleParams {
    float position[3] = {0, 0, 0};
    float speedMin = 1, speedMax = 1;
    float direction[3] = {0, 1, 0};
    float spreadMin = 0, spreadMax = 0;
    float acceleration[3] = {0, -1, 0};
    float colourMin[4] = {1, 1, 1, 1};
    float colourMax[4] = {1, 1, 1, 1};
    float sizeMin[2] = {1, 1};
    float sizeMax[2] = {1, 1};
    float lifeMin = 1, lifeMax = 1;
    float rate = 10;
};

class OvParticleSystem {
public:
    OvParticleSystem() = default;
    OvParticleSystem(const OvParticleSystem&) = delete;
    OvParticleSystem& operator=(const OvParticleSystem&) = delete;
    virtual ~OvParticleSystem();

    // Default parameters and a pool of count particles, all free.
    void create(unsigned count);
    OvParticleParams* getParams() { return params; }
    void start();
    // Inactive; every particle back to the free list; counters 0.
    void stop();
    bool update(float seconds);
    bool render();
    float getTime() const { return time; }
    void destroy();

    unsigned getLiveCount() const { return live.getCount(); }
    unsigned getFreeCount() const { return free.getCount(); }
    float getPending() const { return pending; }
    OvParticle* getFirstLive() const { return live.getFirst(); }

    virtual void spawnParticle(OvParticle* p);
    // False when the particle's life is over.
    virtual bool advanceParticle(OvParticle* p, float seconds);
    virtual void drawParticle(OvParticle* p);

private:
    bool active = false;
    float pending = 0;
    float time = 0;
    OvParticleParams* params = nullptr;  // owned
    OvParticle* pool = nullptr;          // owned
    unsigned poolSize = 0;
    OvList<OvParticle> live;
    OvList<OvParticle> free;
};
