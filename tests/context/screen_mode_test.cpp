// Real screen modes, on an X server that has several (Xorg's dummy driver).
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <tuple>

#include "context/platform.h"
#include "core/server.h"
#include "display/display_create.h"
#include "storage/storage.h"
#include "tests/support/test_support.h"
#include "tests/support/x_support.h"

namespace {
// SDL is asked anew on each call, so calls before and after a mode switch can be compared. The
// struct starts zeroed, so a failed query does not hand back indeterminate values.
SDL_DisplayMode desktopMode() {
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(0, &mode);
    return mode;
}
}  // namespace

TEST(ScreenModes, ListHasEachModeOnceAndOnlyUsableOnes) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-xorg-dummy.sh)";
    // The entries are heap objects that the caller frees. The loop at the end deletes the first
    // entry until none is left, which ends only because a deleted item takes itself out of its
    // list.
    OvList<OvDisplayMode> modes;
    ASSERT_TRUE(enumerateDisplayModes(modes));
    EXPECT_GT(modes.getCount(), 3u);
    std::set<std::tuple<unsigned, unsigned, unsigned>> seen;
    for (OvDisplayMode* m = modes.getFirst(); m; m = m->getNext()) {
        EXPECT_TRUE(m->bitsPerPixel == 16 || m->bitsPerPixel == 32) << m->bitsPerPixel;
        EXPECT_GE(m->width, 320u);
        EXPECT_GE(m->height, 240u);
        EXPECT_FALSE(m->windowed);
        // insert() reports false in its second field when the triple is already in the set. Depth
        // is part of the key, so 800x600 at 16 bits and 800x600 at 32 bits count as two modes.
        EXPECT_TRUE(seen.insert({m->width, m->height, m->bitsPerPixel}).second)
            << m->width << "x" << m->height << " twice";
    }
    while (OvDisplayMode* m = modes.getFirst()) delete m;
}

// Return in the settings dialog takes the list's first mode, the largest and
// deepest the screen offers: the desktop's, since this screen, like a monitor at
// its own size, runs its largest mode.
TEST(ScreenModes, ReturnInTheDialogTakesTheDesktopsLargestDeepestMode) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-xorg-dummy.sh)";
    ErrorCapture errors;
    OvPlatformMode desktop;
    ASSERT_TRUE(getPlatform()->getDesktopMode(desktop));
    SDL_DisplayMode largest{};
    ASSERT_EQ(SDL_GetDisplayMode(0, 0, &largest), 0) << SDL_GetError();  // SDL's list starts with it
    // A precondition rather than the thing tested: were the desktop running a smaller mode, the
    // dialog's first entry would rightly differ from it and the comparisons below would mean
    // nothing.
    ASSERT_EQ(std::make_tuple(desktop.width, desktop.height),
              std::make_tuple(static_cast<unsigned>(largest.w), static_cast<unsigned>(largest.h)))
        << "the session's desktop runs its largest mode";
    OvDisplaySettings settings;
    ASSERT_TRUE(whileDriving("Olvaren Display Settings", "xdotool key Return",
                             [&] { return askDisplaySettings(settings); }));
    EXPECT_EQ(settings.width, desktop.width);
    EXPECT_EQ(settings.height, desktop.height);
    EXPECT_EQ(settings.bitsPerPixel, desktop.bitsPerPixel);
    EXPECT_EQ(settings.bitsPerPixel, 32u) << "the deepest the screen offers";
    EXPECT_FALSE(settings.windowed);
}

TEST(ScreenModes, FullScreenSwitchesTheModeAndTeardownRestoresIt) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-xorg-dummy.sh)";
    ErrorCapture errors;
    ASSERT_TRUE(createStorage(nullptr));
    ASSERT_TRUE(createServer());
    SDL_DisplayMode before = desktopMode();
    // If the desktop were already 800 wide, the wait below would be over at once and prove no
    // switch.
    ASSERT_NE(before.w, 800);
    OvDisplaySettings request;
    request.width = 790;  // matched to the nearest listed mode
    request.height = 600;
    request.bitsPerPixel = 32;
    request.windowed = false;
    request.depthBits = 16;
    IOvDisplay* display = createDisplay(&request);
    ASSERT_NE(display, nullptr) << errors.logText();
    // The wait's result is ignored on purpose of the checks that follow: on a timeout they fail
    // and print the size actually found.
    pumpUntil([] { return desktopMode().w == 800; });
    EXPECT_EQ(desktopMode().w, 800);
    EXPECT_EQ(desktopMode().h, 600);
    EXPECT_EQ(display->getContext()->getWidth(), 800);
    EXPECT_FALSE(display->getContext()->getMode()->windowed);
    // The display goes before the server and storage it was created after. Deleting it is what
    // brings the old mode back, and the wait allows for the change taking some time to show.
    delete display;
    pumpUntil([&] { return desktopMode().w == before.w; });
    EXPECT_EQ(desktopMode().w, before.w);
    EXPECT_EQ(desktopMode().h, before.h);
    destroyServer();
    destroyStorage();
}
