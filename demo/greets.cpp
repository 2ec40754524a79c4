/*
 * Draws textured beads drifting right across a 10 by 10 overlay, the lead one carrying a greeting
 * sign on a pole. The constructor scatters the beads, update moves them and changes the greeting
 * when the lead wraps, and render derives size and height from the effect's age. init has to
 * succeed first, as render uses its textures and material untested.
 */
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "core/random.h"
#include "demo/data.h"
#include "demo/effects.h"
#include "demo/layout.h"

namespace {
const float kPi = 3.14159265f;
const float kHalfPi = 1.5707964f;
}

DemoGreets::DemoGreets(OvEffectType* type, const char* name) : OvDemoEffect(type, name) {
    blobs[0] = {kPi, 0, -kHalfPi, 12};
    for (int i = 1; i < kBlobs; ++i) {
        Blob& b = blobs[i];
        // The range is 10 + pi wide, from -pi/2 to 10 + pi/2, the same stretch that update wraps
        // over.
        b.x = 13.141593f * randomUnit() - kHalfPi;
        b.wave = static_cast<float>(nextRandomNumber() & 0x7fff) / 32767.0f;
        b.phase = kPi * static_cast<float>(nextRandomNumber() & 0x7fff) / 32767.0f;
        // Integer division puts equal images in ascending runs (i = 16 gives 0, i = 17 gives 1),
        // so render seldom has to bind another texture.
        b.image = static_cast<unsigned>(12 * i / 200);
    }
}

DemoGreets::~DemoGreets() { delete material; }

bool DemoGreets::init() {
    IOvDisplay* display = ovDisplay();
    for (unsigned i = 0; i < kBlobImages; ++i) {
        if (!(blobImages[i] = display->findTexture(kBlobImageSet.path(i).c_str()))) return false;
    }
    for (unsigned i = 0; i < kGreetings; ++i) {
        if (!(greetings[i] = display->findTexture(kGreetsImageSet.path(i).c_str()))) return false;
    }
    IOvMaterial* made = ovEngine()->createMaterial(getName());
    // A repeated init frees the former material unless createMaterial handed back that same
    // object, which is still needed.
    if (made != material) delete material;
    material = made;
    if (!material) return false;
    material->setBlendingEnabled(true);
    material->setBlendSource(GL_SRC_ALPHA);
    material->setBlendDestination(GL_ONE_MINUS_SRC_ALPHA);
    material->setTextureMode(GL_REPLACE);
    material->setTextureName(blobImages[blobs[0].image]->getName());
    return true;
}

bool DemoGreets::update(float dt) {
    for (int i = 0; i < kBlobs; ++i) {
        Blob& b = blobs[i];
        b.x += (i == 0 ? 6.0f : 3.0f) * dt;
        // The pi/2 margin (1.57) exceeds half the sign's width (1.5), so bead and sign jump back
        // while wholly outside the overlay.
        if (b.x - kHalfPi > 10) {
            b.x = -kHalfPi;
            if (i == 0) greeting = (greeting + 1) % kGreetings;
        }
    }
    return OvDemoEffect::update(dt);
}

float DemoGreets::blobHalfSize(float age, float phase) { return 0.5f * std::fabs(std::sin(3 * age + phase) + 0.1f); }

bool DemoGreets::render(IOvCanvas* canvas) {
    pushOverlay(0, 10, 0, 10);
    glPushMatrix();
    glLoadIdentity();
    material->apply();
    // Off already through the material; off here whatever else was sent, since
    // a frame of beads alone leaves the depth buffer uncleared.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    for (int i = 0; i < kBlobs; ++i) {
        const Blob& b = blobs[i];
        // The material has already bound the lead's image. The sign then replaces it, but bead 1
        // uses image 0 and the lead 12, so a blob texture is bound again.
        if (i > 0 && b.image != blobs[i - 1].image) blobImages[b.image]->bind();
        float s = blobHalfSize(getAge(), b.phase);
        // The height runs from 0 to 4, so the sign, centred 5 above it and 2 high, reaches at most
        // 10, the overlay's top.
        float y = 2 * (std::sin(getAge() + b.wave + b.x) + 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(b.x - s, y - s);
        glTexCoord2f(1, 0);
        glVertex2f(b.x + s, y - s);
        glTexCoord2f(1, 1);
        glVertex2f(b.x + s, y + s);
        glTexCoord2f(0, 1);
        glVertex2f(b.x - s, y + s);
        glEnd();
        if (i == 0) {
            // The sign's pole is plain black: the blob material's texture (which
            // replaces the colour) is off for it, and back on for the sign, so
            // the material records still describe GL afterwards.
            glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_LIGHTING);
            glLineWidth(static_cast<float>(canvas->getWidth()) * 0.006666667f);
            glColor4f(0, 0, 0, 1);
            glBegin(GL_LINES);
            glVertex2f(b.x, y);
            glVertex2f(b.x, y + 3);
            glEnd();
            glPopAttrib();
            OvQuad sign;
            sign.x = b.x;
            sign.y = y + 5;
            sign.width = kSignQuad.width;
            sign.height = kSignQuad.height;
            sign.dv = -1;
            greetings[greeting]->bind();
            sign.draw();
        }
    }
    glPopAttrib();
    popProjection();
    glPopMatrix();
    return true;
}
