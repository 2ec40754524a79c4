#include <GL/gl.h>

#include <cmath>

#include "demo/data.h"
#include "demo/effects.h"
#include "demo/layout.h"

namespace {
// The pane covers the middle of the screen from kPaneFrom to kPaneTo of it each
// way (kPaneSize across) and shows the same part of the lens picture.
const float kPaneFrom = 0.1f, kPaneTo = 0.9f, kPaneSize = 0.8f;

IOvMaterial* overlayMaterial(const char* name) {
    IOvMaterial* m = ovEngine()->createMaterial(name);
    m->setBlendingEnabled(true);
    m->setBlendSource(GL_SRC_ALPHA);
    m->setBlendDestination(GL_ONE_MINUS_SRC_ALPHA);
    m->setTextureMode(GL_REPLACE);
    return m;
}
}  // namespace

DemoLens::DemoLens(OvEffectType* type, const char* name) : OvDemoEffect(type, name) {
    for (auto& p : places) {
        float d1 = randomUnit(), d2 = randomUnit();
        p[1] = 1.1f * d1 - 0.05f;
        p[0] = 1.5f * d2 + 1.25f;
    }
}

DemoLens::~DemoLens() {
    delete lensCanvas;
    delete lensTexture;
    delete faceMaterial;
    delete symbolMaterial;
    delete lensMaterial;
}

bool DemoLens::init() {
    IOvDisplay* display = ovDisplay();
    delete lensCanvas;
    lensCanvas = nullptr;
    delete lensTexture;
    lensTexture = display->createRenderTexture(64, 64, "lens");
    if (!lensTexture) return false;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    lensCanvas = display->createTextureCanvas(lensTexture);
    if (!lensCanvas) return false;
    delete faceMaterial;
    faceMaterial = overlayMaterial("lens face");
    delete symbolMaterial;
    symbolMaterial = overlayMaterial("lens symbol");
    delete lensMaterial;
    lensMaterial = ovEngine()->createMaterial("lens render");
    lensMaterial->setTextureName("lens");
    lensMaterial->setTextureMode(GL_MODULATE);
    for (unsigned i = 0; i < kSymbols; ++i) {
        if (!(symbols[i] = display->findTexture(kSymbolImageSet.path(i).c_str()))) return false;
    }
    for (unsigned i = 0; i < kFaces; ++i) {
        if (!(faces[i] = display->findTexture(kFaceImageSet.path(i).c_str()))) return false;
    }
    return true;
}

bool DemoLens::update(float dt) {
    for (auto& p : places) {
        p[0] -= 0.5f * dt;
        if (p[0] < -0.25f) {
            p[0] = 1.25f;
            p[1] = 1.1f * randomUnit() - 0.05f;
        }
    }
    return OvDemoEffect::update(dt);
}

namespace {
OvQuad symbolQuad(const float* place) {
    OvQuad quad;
    quad.x = place[0];
    quad.y = place[1];
    quad.width = kSymbolQuad.width;
    quad.height = kSymbolQuad.height;
    quad.dv = -1;
    return quad;
}
}  // namespace

void DemoLens::drawSymbols() {
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < kSymbols; ++i) {
        symbolMaterial->setTextureName(symbols[i]->getName());
        symbolMaterial->apply();
        symbolQuad(places[i]).draw();
    }
}

// The pane (drawn next: opaque, unblended, untested) hides the middle of the
// screen, so the symbols beneath it are drawn only in the four strips around
// it. The hole between the strips stays a pixel inside the pane's edges on
// every side, so each pixel the pane leaves uncovered still gets its symbols,
// in the same order: the picture is the same, with a third of the fill.
void DemoLens::drawSymbolsAroundPane(int width, int height) {
    glClear(GL_COLOR_BUFFER_BIT);
    float w = static_cast<float>(width), h = static_cast<float>(height);
    int left = static_cast<int>(std::floor(kPaneFrom * w)) + 1, right = static_cast<int>(std::ceil(kPaneTo * w)) - 1;
    int bottom = static_cast<int>(std::floor(kPaneFrom * h)) + 1, top = static_cast<int>(std::ceil(kPaneTo * h)) - 1;
    if (right <= left || top <= bottom) left = right = bottom = top = 0;  // too small to leave a hole
    const GLint strips[4][4] = {{0, 0, width, bottom},
                                {0, top, width, height - top},
                                {0, bottom, left, top - bottom},
                                {right, bottom, width - right, top - bottom}};
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < kSymbols; ++i) {
        OvQuad quad = symbolQuad(places[i]);
        // The symbol's pixels, a pixel wider on each side.
        float x0 = (quad.x - quad.width / 2) * w - 1, x1 = (quad.x + quad.width / 2) * w + 1;
        float y0 = (quad.y - quad.height / 2) * h - 1, y1 = (quad.y + quad.height / 2) * h + 1;
        bool bound = false;
        for (const GLint* s : strips) {
            if (s[2] <= 0 || s[3] <= 0 || x1 < static_cast<float>(s[0]) || x0 > static_cast<float>(s[0] + s[2]) ||
                y1 < static_cast<float>(s[1]) || y0 > static_cast<float>(s[1] + s[3])) {
                continue;
            }
            if (!bound) {
                symbolMaterial->setTextureName(symbols[i]->getName());
                symbolMaterial->apply();
                bound = true;
            }
            glScissor(s[0], s[1], s[2], s[3]);
            quad.draw();
        }
    }
    glPopAttrib();
}

int DemoLens::faceIndex() const { return static_cast<int>(0.8f * getAge()) % kFaces; }

float DemoLens::faceHeight() const {
    float t = 0.8f * getAge();
    int n = static_cast<int>(t);
    return 0.75f * std::sin(3.14159265f * (t - static_cast<float>(n))) - 0.4f;
}

bool DemoLens::render(IOvCanvas* canvas) {
    pushOverlay(0, 1, 0, 1);
    lensCanvas->begin();
    drawSymbols();
    lensCanvas->end();
    canvas->begin();
    drawSymbolsAroundPane(canvas->getWidth(), canvas->getHeight());

    lensMaterial->apply();
    OvQuad pane;
    pane.x = pane.y = 0.5f;
    pane.width = pane.height = kPaneSize;
    pane.u = pane.v = kPaneFrom;
    pane.du = pane.dv = kPaneSize;
    pane.draw();

    float w = static_cast<float>(canvas->getWidth()), h = static_cast<float>(canvas->getHeight());
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(kPaneFrom * w), static_cast<GLint>(kPaneFrom * h), static_cast<GLsizei>(kPaneSize * w),
              static_cast<GLsizei>(kPaneSize * h));
    // The face's size is the layout's: the art is square, whatever pixel size
    // its image was drawn at.
    IOvTexture* face = faces[faceIndex()];
    OvQuad bob;
    bob.x = 0.7f;
    bob.y = faceHeight();
    bob.width = kFaceQuad.width;
    bob.height = kFaceQuad.height;
    bob.dv = -1;
    faceMaterial->setTextureName(face->getName());
    faceMaterial->apply();
    bob.draw();
    glPopAttrib();
    popProjection();
    return true;
}
