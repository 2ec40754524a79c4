#include "demo/saltglass.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "demo/data.h"
#include "demo/effects.h"
#include "demo/layout.h"
#include "demo/score.h"

#ifndef OV_VERSION
#define OV_VERSION "0"
#endif

// Each set is loaded for the screen in use from the size of its largest quad.
const OvImageSet kBlobImageSet = {"data/blob%u.png", 13, OV_TEXTURE_MIPMAPS, false, kBlobQuad.across(), kBlobQuad.up()};
const OvImageSet kMemberImageSet = {"data/member%u.png", 7, 0, true, kCaptionQuad.across(), kCaptionQuad.up()};
const OvImageSet kFaceImageSet = {"data/face%u.png", 7, 0, false, kFaceQuad.across(), kFaceQuad.up()};
const OvImageSet kGreetsImageSet = {"data/greets%u.png", 10, 0, true, kSignQuad.across(), kSignQuad.up()};
const OvImageSet kSymbolImageSet = {"data/symbol%u.png", 8, 0, false, kSymbolQuad.across(), kSymbolQuad.up()};
const char* const kMusicFile = "data/music.xm";
const std::vector<const char*> kSceneFiles = {"data/cubes.3ds", "data/pommes.3ds", "data/members.3ds",
                                              "data/olives.3ds", "data/font.3ds"};

namespace {
// The whole picture in a 90 degree perspective, before the first frame.
void prepareProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90, ovAspect(), 1, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

OvDemoDescription describe() {
    OvDemoDescription d;
    d.program = "saltglass";
    d.title = "Saltglass";
    // Loading: the greetings' pink on the black the demo opens on.
    d.loadingColour[0] = 0xef / 255.0f;
    d.loadingColour[1] = 0x6b / 255.0f;
    d.loadingColour[2] = 0xde / 255.0f;
    d.version = OV_VERSION;
    d.captureProgram = "saltglass-capture";
    d.music = kMusicFile;
    d.images = {kBlobImageSet, kMemberImageSet, kFaceImageSet, kGreetsImageSet, kSymbolImageSet};
    d.scenes = kSceneFiles;
    // The script's type names and the classes that make them. The score names
    // the effects it creates, and two differ from their types: the tesseract
    // "hyper" is of type "intro" (DemoIntro), the letters "font" of type "hyper"
    // (DemoHyper).
    //   type      class        effect in the score
    //   super     DemoSuper    super (the background)
    //   intro     DemoIntro    hyper
    //   organ     DemoOrgan    organ
    //   pommes    DemoPommes   pommes
    //   credits   DemoCredits  credits
    //   olive     DemoOlive    olive
    //   hyper     DemoHyper    font
    //   lens      DemoLens     lens
    //   greets    DemoGreets   greets
    d.layers = {"background", "picture"};
    d.types = {
        {"super", "background", {"color"}, ovMakeEffectType<DemoSuper>},
        {"intro", "picture", {"vibrate"}, ovMakeEffectType<DemoIntro>},
        {"organ", "picture", {"note"}, ovMakeEffectType<DemoOrgan>},
        {"pommes", "picture", {"light"}, ovMakeEffectType<DemoPommes>},
        {"credits", "picture", {"member", "explode"}, ovMakeEffectType<DemoCredits>},
        {"olive", "picture", {"speed", "direction"}, ovMakeEffectType<DemoOlive>},
        {"hyper", "picture", {"stop"}, ovMakeEffectType<DemoHyper>},
        {"lens", "picture", {}, ovMakeEffectType<DemoLens>},
        {"greets", "picture", {}, ovMakeEffectType<DemoGreets>},
    };
    d.score = demoScore();
    d.background = "super";
    d.prepare = prepareProjection;
    return d;
}
}  // namespace

const OvDemoDescription& saltglassDemo() {
    static const OvDemoDescription demo = describe();
    return demo;
}
