// One real window on an X server with a window manager, driven from outside.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtk/gtk.h>

#include "context/message_box_toolkit.h"
#include "core/interrupt.h"
#include "core/message_box.h"
#include "core/server.h"
#include "display/display_create.h"
#include "storage/storage.h"
#include "tests/support/test_support.h"
#include "tests/support/x_support.h"

namespace {
struct Recorder : MessageRecorder {
    Recorder() : MessageRecorder(90) {}
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
        ASSERT_TRUE(createStorage(nullptr));
        ASSERT_TRUE(createServer());
        OvDisplaySettings settings = windowedSettings(640, 480);
        display = createDisplay(&settings);
        ASSERT_NE(display, nullptr);
        display->getContext()->setTitle("Saltglass");
        ASSERT_TRUE(pumpUntil([&] { return !(window = findWindow("Saltglass - Olvaren")).empty(); }));
    }
    void TearDown() override {
        delete display;
        destroyServer();
        destroyStorage();
    }
    ErrorCapture errors;
    IOvDisplay* display = nullptr;
    std::string window;
};
}  // namespace

TEST_F(WindowTest, ClientAreaHasTheRequestedSizeAndTheIconIsSet) {
    std::string info = runCommand("xwininfo -id " + window);
    EXPECT_NE(info.find("Width: 640"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 480"), std::string::npos) << info;
    std::string icon = runCommand("xprop -id " + window + " _NET_WM_ICON | head -c 200");
    EXPECT_NE(icon.find("Icon (64 x 64)"), std::string::npos) << icon;
}

TEST_F(WindowTest, ResizeArrivesAsWindowThenDisplayResized) {
    Recorder all;
    runCommand("xdotool windowsize " + window + " 800 600");
    ASSERT_TRUE(pumpUntil([&] { return all.count(OV_MSG_DISPLAY_RESIZED) > 0; }));
    EXPECT_EQ(display->getContext()->getWidth(), 800);
    EXPECT_EQ(display->getContextCanvas()->getHeight(), 600);
}

TEST_F(WindowTest, EscapePostsQuitToAll) {
    Recorder all;
    runCommand("xdotool key --window " + window + " Escape");
    EXPECT_TRUE(pumpUntil([&] { return all.count(OV_MSG_QUIT) == 1; }));
}

TEST_F(WindowTest, CloseButtonPostsQuitToAll) {
    Recorder all;
    runCommand("wmctrl -i -c " + window);
    EXPECT_TRUE(pumpUntil([&] { return all.count(OV_MSG_QUIT) == 1; }));
}

TEST_F(WindowTest, PendingGlErrorIsReportedOnceAndTheFrameStillSwapped) {
    Recorder all;
    IOvCanvas* canvas = display->getContextCanvas();
    canvas->begin();
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(0xFFFF);
    canvas->end();
    EXPECT_EQ(errors.logText(), "Module: Context\r\nOpenGL reported an error during update.\r\ninvalid enumerant\r\n");
    EXPECT_TRUE(pumpUntil([&] { return all.count(OV_MSG_QUIT) == 1; }));
    // After the swap the shown frame holds the clear colour.
    std::string shot = runCommand("import -window " + window + " -crop 1x1+10+10 txt:- 2>/dev/null");
    EXPECT_NE(shot.find("(51,102,153)"), std::string::npos) << shot;
}

namespace {
// Drives the settings dialog from another thread while askDisplaySettings runs
// it modally on this one; keys is a shell command run once the dialog is active.
bool askWhileDriving(const std::string& keys, OvDisplaySettings& settings) {
    return whileDriving("Olvaren Display Settings", keys, [&] { return askDisplaySettings(settings); });
}
}  // namespace

TEST(SettingsDialogOnScreen, WindowedEightHundredGivesSixHundredAndSixteenBits) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    ErrorCapture errors;
    OvDisplaySettings settings;
    // From the mode list to the full-screen radio, down to "Windowed mode" (which
    // selects the width), type 800, and Return for the default button.
    ASSERT_TRUE(askWhileDriving("xdotool key shift+Tab Down; xdotool type 800; xdotool key Return",
                                settings));
    EXPECT_EQ(settings.width, 800u);
    EXPECT_EQ(settings.height, 600u);
    EXPECT_EQ(settings.bitsPerPixel, 16u);
    EXPECT_TRUE(settings.windowed);
    EXPECT_EQ(settings.depthBits, 16u);
    EXPECT_EQ(settings.stencilBits, 0u);
    EXPECT_EQ(settings.reserved, 32u);
}

TEST(SettingsDialogOnScreen, CancelMakesCreateDisplayFailWithoutAReport) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    ErrorCapture errors;
    ASSERT_TRUE(createServer());
    IOvDisplay* display = nullptr;
    whileDriving("Olvaren Display Settings", "xdotool key Escape", [&] {
        display = createDisplay(nullptr);
        return display != nullptr;
    });
    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(errors.logText(), "");
    EXPECT_TRUE(errors.boxes().empty());
    destroyServer();
}

namespace {
// Shows a Yes/No box that is answered Yes at once, a signal arriving with the
// answer, before the box's own watch for signals has looked. 0 when the answer
// is Yes and nothing is left in the main loop that refers to the destroyed box.
// The answer comes from a source of higher priority than the watch's, so that
// however long the box takes to show, the watch never looks in the same pass of
// the main loop (it would answer No over the Yes); the box's loop ends with it.
int answerAsASignalComes() {
    if (!isToolkitAvailable()) return 1;
    static GtkWidget* shown = nullptr;
    g_timeout_add_full(G_PRIORITY_HIGH, 20, [](gpointer) -> gboolean {
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next) {
            if (GTK_IS_MESSAGE_DIALOG(w->data)) shown = GTK_WIDGET(w->data);
        }
        g_list_free(windows);
        if (!shown) return G_SOURCE_CONTINUE;
        raiseInterrupt();
        gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_YES);
        return G_SOURCE_REMOVE;
    }, nullptr, nullptr);
    if (toolkitMessageBox("Olvaren", "Continue?", OV_BOX_YESNO | OV_BOX_ICONQUESTION) != OV_BOX_RESULT_YES) return 2;
    if (!shown || g_main_context_find_source_by_user_data(nullptr, shown)) return 3;
    return 0;
}
}  // namespace

// The box's watch for signals goes with the box even when a signal came just
// before the user's answer (it would fire later on the destroyed dialog). The
// signal's flag stays raised: the box runs in a process of its own.
TEST(MessageBoxOnScreen, ASignalWithTheAnswerLeavesNoWatchBehind) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(answerAsASignalComes()), ::testing::ExitedWithCode(0), "");
}

// The program itself: the dialog, a 640 x 480 window, Escape, exit status 0.
TEST(SaltglassOnScreen, WindowedRunEndsCleanlyOnEscape) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    std::string folder = OV_BUILD_DIR;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(100);
        execl("./saltglass", "saltglass", static_cast<char*>(nullptr));
        _exit(101);
    }
    std::string dialog;
    ASSERT_TRUE(waitUntil([&] { return !(dialog = findWindow("Olvaren Display Settings")).empty(); }))
        << "the settings dialog";
    // Windowed mode keeps the 640 by 480 the dialog shows; Return is OK. The
    // software-renderer question is answered with Return (Yes) as well.
    runCommand("xdotool windowactivate --sync " + dialog + "; xdotool key shift+Tab Down Return");
    std::string question;
    ASSERT_TRUE(waitUntil([&] { return !(question = findWindow("Olvaren")).empty(); })) << "the question";
    runCommand("xdotool windowactivate --sync " + question + "; xdotool key Return");
    std::string window;
    ASSERT_TRUE(waitUntil([&] { return !(window = findWindow("Saltglass - Olvaren")).empty(); })) << "the demo's window";
    std::string size = runCommand("xwininfo -id " + window);
    EXPECT_NE(size.find("Width: 640"), std::string::npos);
    // Escape may come while the data still loads: it is taken once the run starts.
    runCommand("xdotool key --window " + window + " Escape");
    int status = -1;
    waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    if (!WIFEXITED(status)) kill(child, SIGKILL);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
