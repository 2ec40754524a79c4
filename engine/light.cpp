/*
 * Shares GL's fixed set of lights among the light objects and avoids resending colours GL already
 * has. A file-wide table records, per GL light, whether it is taken and what was last sent.
 * enable() claims a slot and sends the light's state; the setters then send changes until
 * disable() gives the slot back. Building the table queries GL, so a context must be current
 * before the first light is made.
 */
#include <vector>

#include "engine/engine_local.h"
#include "engine/state_stats.h"

namespace {
// One record per GL light of the values last sent to it, sized by the first light.
struct LightTable {
    bool made = false;
    std::vector<bool> inUse;
    // Only the colours and the type are recorded. Positions are sent each time, since GL
    // transforms them by the modelview matrix current at the call.
    std::vector<OvLightState> sent;
};
LightTable gTable;

void makeTable() {
    if (gTable.made) return;
    GLint count = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &count);
    gTable.inUse.assign(static_cast<size_t>(count), false);
    gTable.sent.assign(static_cast<size_t>(count), OvLightState());
    gTable.made = true;
}

bool differs4(const float* a, const float* b) {
    for (int i = 0; i < 4; ++i) {
        if (a[i] != b[i]) return true;
    }
    return false;
}
}  // namespace

void resetLightTable() {
    gTable.made = false;
    makeTable();
    const OvLightState defaults;
    for (size_t i = 0; i < gTable.inUse.size(); ++i) {
        GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
        glDisable(light);
        // Sent directly: the fresh table already holds these defaults, so sendColour() would find
        // no difference, although GL itself starts light 0 with white diffuse and specular.
        glLightfv(light, GL_AMBIENT, defaults.ambient);
        glLightfv(light, GL_DIFFUSE, defaults.diffuse);
        glLightfv(light, GL_SPECULAR, defaults.specular);
    }
}

OvLight::OvLight(const char* name_, IOvEngine* engine_) : name(name_), hash(nameHash(name_)), engine(engine_) {
    makeTable();
}

OvLight::~OvLight() { disable(); }

void OvLight::sendColour(const float* colour, GLenum which) {
    OvLightState& sent = gTable.sent[index];
    float* record = which == GL_AMBIENT ? sent.ambient : which == GL_DIFFUSE ? sent.diffuse : sent.specular;
    if (!ovMustSend(differs4(colour, record))) return;
    glLightfv(GL_LIGHT0 + index, which, colour);
    for (int i = 0; i < 4; ++i) record[i] = colour[i];
}

bool OvLight::enable() {
    if (enabled) return true;
    size_t count = gTable.inUse.size();
    // Each light starts at index 0, so a second one finds slot 0 taken and moves to slot 1, which
    // it tries first when enabled again.
    if (index >= count || gTable.inUse[index]) {
        size_t free = 0;
        while (free < count && gTable.inUse[free]) ++free;
        if (free == count) return false;
        index = static_cast<unsigned>(free);
    }
    gTable.inUse[index] = true;
    enabled = true;
    glEnable(GL_LIGHT0 + index);
    sendColour(state.ambient, GL_AMBIENT);
    sendColour(state.diffuse, GL_DIFFUSE);
    sendColour(state.specular, GL_SPECULAR);
    gTable.sent[index].type = state.type;
    if (state.type != OV_LIGHT_DIRECTIONAL) {
        const float p[4] = {state.position[0], state.position[1], state.position[2], 1.0f};
        glLightfv(GL_LIGHT0 + index, GL_POSITION, p);
    } else {
        // A w of 0 makes GL read the vector as the direction towards a light at infinity; a w of 1
        // makes it a point.
        const float d[4] = {state.direction[0], state.direction[1], state.direction[2], 0.0f};
        glLightfv(GL_LIGHT0 + index, GL_POSITION, d);
    }
    return true;
}

void OvLight::disable() {
    // Without this return, a light that was never enabled would free slot 0, which another light
    // may hold.
    if (!enabled) return;
    glDisable(GL_LIGHT0 + index);
    gTable.inUse[index] = false;
    enabled = false;
}

void OvLight::setColour(float* field, const float rgba[4], GLenum which) {
    for (int i = 0; i < 4; ++i) field[i] = rgba[i];
    if (enabled) sendColour(field, which);
}

void OvLight::setPosition(const float xyz[3]) {
    for (int i = 0; i < 3; ++i) state.position[i] = xyz[i];
    if (enabled && state.type == OV_LIGHT_POSITIONAL) {
        const float p[4] = {xyz[0], xyz[1], xyz[2], 1.0f};
        glLightfv(GL_LIGHT0 + index, GL_POSITION, p);
    }
}

void OvLight::setDirection(const float xyz[3]) {
    for (int i = 0; i < 3; ++i) state.direction[i] = xyz[i];
    if (enabled && state.type == OV_LIGHT_DIRECTIONAL) {
        const float d[4] = {xyz[0], xyz[1], xyz[2], 0.0f};
        glLightfv(GL_LIGHT0 + index, GL_POSITION, d);
    }
}

void OvLight::setType(int type) {
    // Stored first because setPosition() and setDirection() send only when state.type matches.
    state.type = type;
    if (!enabled || gTable.sent[index].type == type) return;
    if (type == OV_LIGHT_POSITIONAL) {
        float p[3] = {state.position[0], state.position[1], state.position[2]};
        setPosition(p);
    } else if (type == OV_LIGHT_DIRECTIONAL) {
        float d[3] = {state.direction[0], state.direction[1], state.direction[2]};
        setDirection(d);
    }
    gTable.sent[index].type = type;
}
