/*
 * Runs a particle emitter: create() must come first, start() begins a fresh run, and update() then
 * spawns and moves particles that render() draws. Spawning takes particles from the free list and
 * expiry gives them back, so the pool size caps how many live at once. The parameters are read
 * during each update, so the owner can change them, such as the rate, while the emitter runs.
 */
#include "engine/particles.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "core/string.h"
#include "core/random.h"

namespace {
const float kRandomScale = 1.0f / 32767.0f;

float randomIn(float a, float b) {
    // The mask leaves 0 to 32767, so both ends can come out: between 2 and 4, 0 gives 2 and 32767
    // gives 4, up to rounding.
    return a + static_cast<float>(nextRandomNumber() & 0x7fff) * (b - a) * kRandomScale;
}
}  // namespace

OvParticleSystem::~OvParticleSystem() { destroy(); }

void OvParticleSystem::create(unsigned count) {
    destroy();
    params = new OvParticleParams();
    pool = new OvParticle[count];
    poolSize = count;
    for (unsigned i = count; i-- > 0;) free.insertFirst(&pool[i]);
}

void OvParticleSystem::destroy() {
    // With this off, update() and render() return early and do not touch the deleted parameters or
    // pool.
    active = false;
    pending = 0;
    delete params;
    params = nullptr;
    delete[] pool;  // each particle unlinks itself
    pool = nullptr;
    poolSize = 0;
}

void OvParticleSystem::start() {
    stop();
    active = true;
}

void OvParticleSystem::stop() {
    active = false;
    pending = 0;
    time = 0;
    while (OvParticle* p = live.getFirst()) free.insertFirst(p);
}

bool OvParticleSystem::update(float seconds) {
    if (!active || !params) return true;
    time += seconds;
    pending += seconds * params->rate;
    // Whole particles spawn and the rest carries over: rate 10 for 0.25 seconds gives 2.5, so 2
    // spawn and 0.5 stays. Spawns beyond the free particles stay pending too.
    unsigned n = static_cast<unsigned>(pending);
    if (n > free.getCount()) n = free.getCount();
    pending -= static_cast<float>(n);
    for (unsigned i = 0; i < n; ++i) {
        OvParticle* p = free.getFirst();
        spawnParticle(p);
        // Staggers the batch so it does not leave as one clump: two particles in 0.5 seconds get
        // head starts of 0 and 0.25.
        float d = static_cast<float>(i) * (seconds / static_cast<float>(n));
        if (d != 0.0f) advanceParticle(p, d);
        live.insertFirst(p);
    }
    for (OvParticle* p = live.getFirst(); p;) {
        // Fetched first, because moving p to the free list changes its links.
        OvParticle* next = p->getNext();
        if (!advanceParticle(p, seconds)) free.insertFirst(p);
        p = next;
    }
    return true;
}

bool OvParticleSystem::render() {
    if (!active) return true;
    for (OvParticle* p = live.getFirst(); p; p = p->getNext()) drawParticle(p);
    return true;
}

void OvParticleSystem::spawnParticle(OvParticle* p) {
    const OvParticleParams& k = *params;
    for (int i = 0; i < 3; ++i) p->position[i] = k.position[i];
    const float* d = k.direction;
    float q[3];
    // q is made perpendicular to d. The other formula would give a zero vector for a vertical d;
    // here (0, 1, 0) gives (0, 0, -1).
    if (d[0] == 0.0f && d[2] == 0.0f) {
        q[0] = 0.0f, q[1] = d[2], q[2] = -d[1];
    } else {
        q[0] = -d[2], q[1] = 0.0f, q[2] = d[0];
    }
    // Rotate q about d (applied as the transpose of the rotation matrix).
    float a = randomUnit() * 6.2831855f;
    float c = std::cos(a), s = std::sin(a), t = 1.0f - c;
    float x = d[0], y = d[1], z = d[2];
    // This is a rotation only if d has length 1.
    float m[3][3] = {{c + t * x * x, t * x * y - s * z, t * x * z + s * y},
                     {t * x * y + s * z, c + t * y * y, t * y * z - s * x},
                     {t * x * z - s * y, t * y * z + s * x, c + t * z * z}};
    float r[3];
    for (int col = 0; col < 3; ++col) r[col] = q[0] * m[0][col] + q[1] * m[1][col] + q[2] * m[2][col];
    float speed = randomIn(k.speedMin, k.speedMax);
    float angle = randomIn(k.spreadMin, k.spreadMax);
    float rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    float scale = rl > 0.0f ? std::sin(angle) * speed / rl : 0.0f;
    // For a unit d, the tangent of the tilt is sin(angle) * speed: angle 0.5 and speed 1 give
    // about 0.48, or 26 degrees. The length is then set back to speed.
    for (int i = 0; i < 3; ++i) p->velocity[i] = d[i] + r[i] * scale;
    float vl = std::sqrt(p->velocity[0] * p->velocity[0] + p->velocity[1] * p->velocity[1] +
                         p->velocity[2] * p->velocity[2]);
    if (vl > 0.0f) {
        for (int i = 0; i < 3; ++i) p->velocity[i] = p->velocity[i] / vl * speed;
    }
    for (int i = 0; i < 4; ++i) p->colour[i] = randomIn(k.colourMin[i], k.colourMax[i]);
    for (int i = 0; i < 2; ++i) p->size[i] = randomIn(k.sizeMin[i], k.sizeMax[i]);
    p->life = p->remaining = randomIn(k.lifeMin, k.lifeMax);
}

bool OvParticleSystem::advanceParticle(OvParticle* p, float dt) {
    const float* a = params->acceleration;
    for (int i = 0; i < 3; ++i) {
        // Uses the velocity from before this step, which makes the move exact for constant
        // acceleration.
        p->position[i] += p->velocity[i] * dt + a[i] * (dt * dt * 0.5f);
        p->velocity[i] += a[i] * dt;
    }
    // Replaces the alpha drawn at spawn. With life 2, half the life left gives 1 * (1 / 2) = 0.5.
    p->colour[3] = p->life > 0.0f ? p->remaining * (p->remaining / p->life) : 0.0f;
    p->remaining -= dt;
    return p->remaining > 0.0f;
}

void OvParticleSystem::drawParticle(OvParticle* p) {
    glColor4fv(p->colour);
    float w = p->size[0] * 0.5f, h = p->size[1] * 0.5f;
    float x = p->position[0], y = p->position[1], z = p->position[2];
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x - w, y - h, z);
    glTexCoord2f(1, 0);
    glVertex3f(x + w, y - h, z);
    glTexCoord2f(1, 1);
    glVertex3f(x + w, y + h, z);
    glTexCoord2f(0, 1);
    glVertex3f(x - w, y + h, z);
    glEnd();
}
