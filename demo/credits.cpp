/*
 * Draws a row of nodding figures and, on request, a blinking pointer line with a caption for one
 * of them, or a particle burst in place of figure 4. init has to succeed before render, which uses
 * the meshes, materials and light it gathers. notify turns the "member" and "explode" attributes
 * into flags and a start time. update advances the nods and the burst and ends the pointing, while
 * render derives the stage of the pointer animation from the time since that start.
 */
#include <GL/gl.h>

#include <cmath>

#include "demo/data.h"
#include "demo/effects.h"
#include "demo/layout.h"

namespace {
IOvMaterial* blendedMaterial(const char* name) {
    IOvMaterial* m = ovEngine()->createMaterial(name);
    m->setBlendingEnabled(true);
    m->setBlendSource(GL_SRC_ALPHA);
    m->setBlendDestination(GL_ONE_MINUS_SRC_ALPHA);
    return m;
}
}  // namespace

DemoCredits::DemoCredits(OvEffectType* type, const char* name) : OvDemoEffect(type, name) {
    for (int i = 0; i < kMembers; ++i) {
        nodAxes[i][0] = 1;
        nodAxes[i][1] = nodAxes[i][2] = 0;
        // Periods run from 0.5 to 1.5 seconds, drawn separately so the figures do not nod in step.
        nodPeriods[i] = randomUnit() + 0.5f;
        nodTimers[i] = 0;
    }
    burst.create(200);
    OvParticleParams* p = burst.getParams();
    // The place of figure 4 in render, 3 * 4 - 9 = 3, which is left out once exploded is set.
    p->position[0] = 3, p->position[1] = 0, p->position[2] = -8.5f;
    p->direction[0] = 0, p->direction[1] = 0, p->direction[2] = 1;
    p->spreadMin = 0.5f, p->spreadMax = -0.5f;
    p->speedMin = 15, p->speedMax = 20;
    for (int i = 0; i < 4; ++i) p->colourMin[i] = p->colourMax[i] = 1;
    p->sizeMin[0] = p->sizeMax[0] = 0.2f;
    p->sizeMin[1] = p->sizeMax[1] = 0.3f;
    p->lifeMin = p->lifeMax = 1;
    p->rate = 800;
}

DemoCredits::~DemoCredits() {
    delete light;
    delete lineMaterial;
    delete textMaterial;
    delete burstMaterial;
}

bool DemoCredits::init() {
    IOvEngine* engine = ovEngine();
    // formatInto never grows its buffer, so the room for "member0" and its like is taken here.
    OvString name(20u);
    for (unsigned i = 0; i < kMembers; ++i) {
        name.formatInto("member%u", i);
        figures[i] = engine->findMesh(name.getText());
        if (!figures[i]) return false;
        captions[i] = ovDisplay()->findTexture(kMemberImageSet.path(i).c_str());
        if (!captions[i]) return false;
    }
    IOvMaterial* member = engine->findMaterial("member");
    if (!member) return false;
    member->setShadeModel(GL_SMOOTH);
    delete lineMaterial;
    lineMaterial = engine->createMaterial("credits lines");
    delete textMaterial;
    textMaterial = blendedMaterial("credits texts");
    // The texture's colour replaces the quad's, which render sets to black.
    textMaterial->setTextureMode(GL_REPLACE);
    delete burstMaterial;
    burstMaterial = blendedMaterial("credits bomb");
    if (!takeLight(light, getName())) return false;
    const float ambient[4] = {0.4f, 0.4f, 0.4f, 0}, diffuse[4] = {0.7f, 0.7f, 0.7f, 0};
    light->setAmbient(ambient);
    light->setDiffuse(diffuse);
    return true;
}

bool DemoCredits::notify(int attribute, const char* value) {
    if (attribute == attributeId("member")) {
        long n = parseInteger(value);
        // Only the seven members have a figure and a caption.
        if (n >= 0 && n < kMembers) {
            pointTime = getAge();
            pointedMember = static_cast<unsigned>(n);
            pointing = true;
        }
        return true;
    }
    if (attribute == attributeId("explode")) {
        burst.start();
        exploded = true;
    }
    return OvDemoEffect::notify(attribute, value);
}

bool DemoCredits::update(float dt) {
    for (int i = 0; i < kMembers; ++i) {
        nodTimers[i] += dt;
        // Axis and period change only once a nod has ended, where the angle is close to 0, so the
        // figure does not jump.
        if (nodTimers[i] > nodPeriods[i]) {
            float d1 = randomUnit(), d2 = randomUnit(), d3 = randomUnit(), d4 = randomUnit();
            float a[3] = {d4, d2 + d3, d1};
            float l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
            // A zero-length draw falls back to the y axis, which avoids a division by zero.
            for (int k = 0; k < 3; ++k) nodAxes[i][k] = l > 0 ? a[k] / l : (k == 1 ? 1.0f : 0.0f);
            nodPeriods[i] = randomUnit() + 0.5f;
            nodTimers[i] = 0;
        }
    }
    if (getAge() - pointTime > 1.5f) pointing = false;
    if (exploded) {
        burst.update(dt);
        if (burst.getTime() > 1) burst.stop();
    }
    return OvDemoEffect::update(dt);
}

float DemoCredits::pointerX(unsigned member, float aspect) {
    // On a 4:3 screen the figures stand 4/3 apart from 1; the horizontal field
    // of view, and with it the spread, narrows as the window widens.
    float at43 = static_cast<float>(member) * 1.3333334f + 1;
    // Member 3 stays at the centre, 5, whatever the aspect; member 0 moves from 1 at 4:3 to 5 - 4
    // * 0.75 = 2 at 16:9.
    return 5 + (at43 - 5) * (4.0f / 3.0f) / aspect;
}

bool DemoCredits::render(IOvCanvas* canvas) {
    light->enable();
    for (int i = 0; i < kMembers; ++i) {
        if (exploded && i == 4) continue;
        glPushMatrix();
        glTranslatef(static_cast<float>(3 * i - 9), 0, -8.5f);
        // Half a sine wave per period: 0 degrees at the start, 10 halfway, 0 again at the end.
        glRotatef(10 * std::sin(3.14159265f * nodTimers[i] / nodPeriods[i]), nodAxes[i][0], nodAxes[i][1],
                  nodAxes[i][2]);
        figures[i]->render();
        glPopMatrix();
    }
    light->disable();
    if (exploded) {
        burstMaterial->apply();
        burst.render();
    }

    pushOverlay(0, 10, 10, 0);
    // Lighting, culling, depth and texturing change through the materials only,
    // so their records stay true to GL for whatever is drawn next.
    glPushAttrib(GL_CURRENT_BIT);
    glLineWidth(static_cast<float>(canvas->getWidth()) * 0.006666667f);
    if (pointing) {
        float t = getAge() - pointTime;
        // Members 0 to 3 point right and the others left, which keeps the line on the screen: at
        // 4:3 member 6 starts at 9 and ends at 5.
        float s = pointedMember <= 3 ? 1.0f : -1.0f;
        // Toggles every 0.1 seconds: false at t = 0.05, true at 0.15.
        bool blink = (static_cast<int>(10 * t) % 2) == 1;
        float x0 = pointerX(pointedMember, ovAspect());
        lineMaterial->apply();
        // The line blinks for the first half second, the small quad for the next, and the caption
        // stands from 1 second until update ends the pointing at 1.5.
        if (t > 0.5f || blink) {
            glColor3f(0, 0, 0);
            glBegin(GL_LINE_STRIP);
            glVertex2f(x0, 6.5f);
            glVertex2f(x0 + s, 8);
            glVertex2f(x0 + 4 * s, 8);
            glEnd();
        }
        // The left end of the horizontal stretch in both directions, so the small quad and the
        // caption are placed alike.
        float x1 = s > 0 ? x0 + 1 : x0 - 4;
        OvQuad quad;
        quad.red = quad.green = quad.blue = quad.alpha = 0;
        if (t > 1 || (t > 0.5f && blink)) {
            quad.x = x1 + 0.1f;
            quad.y = 8.35f;
            quad.width = 0.2f;
            quad.height = 0.3f;
            quad.draw();
        }
        if (t > 1) {
            textMaterial->setTextureName(kMemberImageSet.path(pointedMember).c_str());
            textMaterial->apply();
            quad.x = x1 + 1.9f;
            quad.y = 8.95f;
            quad.width = kCaptionQuad.width;
            quad.height = kCaptionQuad.height;
            quad.draw();
        }
    }
    glPopAttrib();
    popProjection();
    return true;
}
