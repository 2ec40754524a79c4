/*
 * Sends a material's render state to OpenGL and leaves out calls whose value GL already holds. Two
 * records shared by the whole program, one of material state and one of the depth values last
 * sent, stand for GL's side: apply() compares against them, sends what differs and writes it back.
 * resetAppliedMaterialState() puts both records back to their defaults and sends values from them
 * to GL. Code that changes this state by direct GL calls must put it back, or the records stop
 * matching.
 */
#include <cstring>

#include "core/error.h"
#include "display/display.h"
#include "engine/engine_local.h"
#include "engine/state_stats.h"

#ifdef OV_STATE_STATS
extern "C" {
// Raised by ovMustSend() for each comparison that finds nothing to send.
unsigned long long ov_state_calls_saved = 0;
}
#endif

namespace {
// The state last applied by any material, for the whole program.
OvMaterialState gApplied;

// What was last sent for the depth test, mask and function; GL starts with the
// test off, the mask on and GL_LESS.
struct DepthSent {
    bool test = false;
    bool mask = true;
    GLenum function = GL_LESS;
} gDepth;

// The comparison is exact, with no tolerance; a NaN differs even from itself, so it would be sent
// again on each apply.
bool differs4(const float* a, const float* b) {
    for (int i = 0; i < 4; ++i) {
        if (a[i] != b[i]) return true;
    }
    return false;
}

void enableIf(GLenum cap, bool on) {
    if (on) glEnable(cap);
    else glDisable(cap);
}
}  // namespace

void resetAppliedMaterialState() {
    gApplied = OvMaterialState();
    gDepth = DepthSent();
    // Read after the record was reset, so the values sent below are the ones the record now holds.
    const OvMaterialState& d = gApplied;
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // These depth literals repeat the initial values in DepthSent. If one changes the other must
    // follow, or apply() would skip a call that GL needs.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glCullFace(d.cullFace);
    glShadeModel(d.shadeModel);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, d.ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d.diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, d.specular);
    glDisable(GL_TEXTURE_2D);
    for (int i = 0; i < 4; ++i) {
        // GL numbers the four coordinates in a row, so i = 2 gives GL_TEXTURE_GEN_R here and GL_R
        // below.
        glDisable(GL_TEXTURE_GEN_S + i);
        glTexGeni(GL_S + i, GL_TEXTURE_GEN_MODE, static_cast<GLint>(d.texGenMode[i]));
        glTexGenfv(GL_S + i, GL_OBJECT_PLANE, d.objectPlane[i]);
        glTexGenfv(GL_S + i, GL_EYE_PLANE, d.eyePlane[i]);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(d.textureMode));
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, d.textureColor);
}

OvMaterial::OvMaterial(const char* name_, IOvEngine* engine_) : name(name_), hash(nameHash(name_)), engine(engine_) {}

// Only the name and its hash are kept. The texture is looked up in apply(), so it need not exist
// yet; a null text gets hash 0 without calling nameHash().
void OvMaterial::setTextureName(const char* text) {
    state.textureName = text;
    state.textureNameHash = text ? nameHash(text) : 0;
}

// Each record field is written together with its GL call; one without the other would make a later
// apply skip a needed call or repeat a useless one.
void OvMaterial::apply() {
    OvMaterialState& r = gApplied;
    // The face that is not culled receives the colours.
    GLenum face = GL_FRONT;
    if (state.cullingEnabled) {
        face = state.cullFace == GL_FRONT ? GL_BACK : GL_FRONT;
        if (ovMustSend(state.cullFace != r.cullFace)) {
            glCullFace(state.cullFace);
            r.cullFace = state.cullFace;
        }
    }
    if (ovMustSend(state.cullingEnabled != r.cullingEnabled)) {
        enableIf(GL_CULL_FACE, state.cullingEnabled);
        r.cullingEnabled = state.cullingEnabled;
    }
    if (ovMustSend(state.lightingEnabled != r.lightingEnabled)) {
        enableIf(GL_LIGHTING, state.lightingEnabled);
        r.lightingEnabled = state.lightingEnabled;
    }
    if (ovMustSend(state.blendingEnabled != r.blendingEnabled)) {
        enableIf(GL_BLEND, state.blendingEnabled);
        r.blendingEnabled = state.blendingEnabled;
    }
    // The factors have no effect while blending is off, so they are left alone and the record
    // keeps what GL holds. Going from a blended material to an opaque one and back sends no
    // glBlendFunc.
    if (state.blendingEnabled) {
        if (ovMustSend(state.blendSource != r.blendSource || state.blendDestination != r.blendDestination)) {
            glBlendFunc(state.blendSource, state.blendDestination);
            r.blendSource = state.blendSource;
            r.blendDestination = state.blendDestination;
        }
    }
    if (ovMustSend(state.shadeModel != r.shadeModel)) {
        glShadeModel(state.shadeModel);
        r.shadeModel = state.shadeModel;
    }

    // Depth: the test is on exactly when the material tests or writes depth;
    // writing alone passes every fragment.
    bool depthOn = state.depthTestEnabled || state.depthWriteEnabled;
    if (ovMustSend(depthOn != gDepth.test)) {
        enableIf(GL_DEPTH_TEST, depthOn);
        gDepth.test = depthOn;
    }
    // With the test off GL neither compares nor writes fragment depth, so mask and function can
    // wait until a material needs them.
    if (depthOn) {
        // glClear obeys this mask too, so a material that writes depth has to be applied before
        // the depth buffer is cleared.
        if (ovMustSend(state.depthWriteEnabled != gDepth.mask)) {
            glDepthMask(state.depthWriteEnabled ? GL_TRUE : GL_FALSE);
            gDepth.mask = state.depthWriteEnabled;
        }
        // GL writes depth only while the test is on, so a material that writes without testing
        // gets a test that passes everything.
        GLenum function = state.depthTestEnabled ? state.depthFunction : GL_ALWAYS;
        if (ovMustSend(function != gDepth.function)) {
            glDepthFunc(function);
            gDepth.function = function;
        }
    }
    // These keep the material's own settings; the decisions above go by gDepth, because the
    // function sent may be GL_ALWAYS instead of depthFunction.
    r.depthTestEnabled = state.depthTestEnabled;
    r.depthWriteEnabled = state.depthWriteEnabled;
    r.depthFunction = state.depthFunction;

    if (state.lightingEnabled) {
        if (ovMustSend(differs4(state.ambient, r.ambient))) {
            glMaterialfv(face, GL_AMBIENT, state.ambient);
            copy4(r.ambient, state.ambient);
        }
        if (ovMustSend(differs4(state.diffuse, r.diffuse))) {
            glMaterialfv(face, GL_DIFFUSE, state.diffuse);
            copy4(r.diffuse, state.diffuse);
        }
        if (ovMustSend(differs4(state.specular, r.specular))) {
            glMaterialfv(face, GL_SPECULAR, state.specular);
            copy4(r.specular, state.specular);
        }
    }

    if (state.textureName.getText()) {
        if (ovMustSend(!r.textureName.getText())) glEnable(GL_TEXTURE_2D);
        // Lookup and bind are repeated on every apply, even for an unchanged name, so a texture
        // added since the last apply is found.
        IOvTexture* texture = engine->getDisplay()->findTextureByHash(state.textureNameHash);
        if (!texture) {
            getError()->report("Engine", "Unable to find texture '%s' for material '%s'.", state.textureName.getText(),
                               name.getText());
        } else {
            texture->bind();
        }
        // Recorded even when the lookup failed, because a name in the record also means that
        // GL_TEXTURE_2D is on.
        r.textureName = state.textureName;
        r.textureNameHash = state.textureNameHash;
        for (int i = 0; i < 4; ++i) {
            if (ovMustSend(state.texGenEnabled[i] != r.texGenEnabled[i])) {
                enableIf(GL_TEXTURE_GEN_S + i, state.texGenEnabled[i]);
                r.texGenEnabled[i] = state.texGenEnabled[i];
            }
            // A coordinate that is not generated needs no mode or planes; their record stays as
            // last sent.
            if (!state.texGenEnabled[i]) continue;
            GLenum coordinate = GL_S + i;
            if (ovMustSend(state.texGenMode[i] != r.texGenMode[i])) {
                glTexGeni(coordinate, GL_TEXTURE_GEN_MODE, static_cast<GLint>(state.texGenMode[i]));
                r.texGenMode[i] = state.texGenMode[i];
            }
            // A plane matters only in its own mode, so at most one is sent. These tests bypass
            // ovMustSend(), so a skipped plane is not counted as a saved call.
            if (state.texGenMode[i] == GL_OBJECT_LINEAR && differs4(state.objectPlane[i], r.objectPlane[i])) {
                glTexGenfv(coordinate, GL_OBJECT_PLANE, state.objectPlane[i]);
                copy4(r.objectPlane[i], state.objectPlane[i]);
            } else if (state.texGenMode[i] == GL_EYE_LINEAR && differs4(state.eyePlane[i], r.eyePlane[i])) {
                glTexGenfv(coordinate, GL_EYE_PLANE, state.eyePlane[i]);
                copy4(r.eyePlane[i], state.eyePlane[i]);
            }
        }
        if (ovMustSend(state.textureMode != r.textureMode)) {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(state.textureMode));
            r.textureMode = state.textureMode;
        }
        if (ovMustSend(differs4(state.textureColor, r.textureColor))) {
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, state.textureColor);
            copy4(r.textureColor, state.textureColor);
        }
    } else if (ovMustSend(r.textureName.getText() != nullptr)) {
        // Only the texture switch goes off. The generation and environment settings stay in GL and
        // in the record, ready for the next textured material to compare with.
        glDisable(GL_TEXTURE_2D);
        r.textureName.clear();
        r.textureNameHash = 0;
    }
}
