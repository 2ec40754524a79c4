/*
 * Tests the settings dialog and the display mode list without a toolkit or a screen. A DialogRun
 * hands the dialog a FakeView through the view factory; show() then leads to FakeView::run(),
 * which initializes the dialog, plays the test's script of clicks and typing and returns the
 * result, and the checks read a copy of the view. The mode list tests put a ListedScreen in as the
 * platform, or fill a list by hand with Modes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <cstdio>
#include <functional>

#include "context/dialog.h"
#include "context/platform.h"
#include "core/message_box.h"
#include "display/display_create.h"

namespace {
// A view that keeps the controls' state in memory. Like the toolkit, setting an
// edit's text notifies the dialog of the change.
class FakeView : public IOvDialogView {
public:
    // Stands in for the modal loop: the script takes the place of the user's input, and the result
    // stays -1 if nothing in it ends the dialog. The owner is stored first because setItemText()
    // calls back into it, even during onInitDialog().
    int run(OvDialog* owner) override {
        dialog = owner;
        dialog->onInitDialog();
        if (script) script(*this);
        return result;
    }
    void endDialog(int value) override { result = value; }
    void addComboItem(int, const char* text) override { combo.push_back(text); }
    void setComboSelection(int, int index) override { selection = index; }
    int getComboSelection(int) override { return selection; }
    // The text is stored before the notification, so a handler that reads the edit gets the new
    // text. A handler that sets an edit is entered again from inside itself.
    void setItemText(int id, const char* text) override {
        texts[id] = text;
        dialog->onCommand(id, OV_NOTIFY_CHANGE);
    }
    // Cuts the text to size - 1 characters and ends it with a zero; an edit never set reads as
    // empty.
    void getItemText(int id, char* buffer, int size) override {
        snprintf(buffer, static_cast<size_t>(size), "%s", texts[id].c_str());
    }
    void enableItem(int id, bool on) override { enabled[id] = on; }
    void setFocus(int id) override { focus = id; }
    void selectAllText(int id) override { selected = id; }
    // One id stands for the whole group, so checking one button unchecks the other.
    void checkRadio(int id) override { radio = id; }
    bool isChecked(int id) override { return radio == id; }
    int showBox(const char* text, unsigned style) override {
        boxes.push_back({text, style});
        return OV_BOX_RESULT_OK;
    }

    // What a user does.
    void click(int id) {
        // The button is checked before the dialog hears of the click, so isChecked() already gives
        // the new state in the handler.
        if (id == OV_ID_FULLSCREEN_RADIO || id == OV_ID_WINDOWED_RADIO) radio = id;
        dialog->onCommand(id, OV_NOTIFY_CLICKED);
    }
    // The whole text arrives as one change, not one for each key, so the dialog sees no half-typed
    // numbers.
    void type(int id, const std::string& text) { setItemText(id, text.c_str()); }

    OvDialog* dialog = nullptr;
    std::function<void(FakeView&)> script;
    int result = -1;
    std::vector<std::string> combo;
    int selection = -1;
    std::map<int, std::string> texts;
    std::map<int, bool> enabled;
    int focus = 0, selected = 0, radio = 0;
    std::vector<std::pair<std::string, unsigned>> boxes;
};

// The factory is passed nothing but an int, so the view it is to return waits here.
FakeView* gView = nullptr;
IOvDialogView* makeFake(int) { return gView; }

struct Modes {
    Modes(std::initializer_list<OvPlatformMode> list) {
        for (const OvPlatformMode& m : list) {
            OvDisplayMode* mode = new OvDisplayMode();
            mode->width = m.width;
            mode->height = m.height;
            mode->bitsPerPixel = m.bitsPerPixel;
            modes.insertLast(mode);
        }
    }
    // Relies on a mode taking itself out of the list when deleted; otherwise getFirst() would
    // return the same one again.
    ~Modes() {
        while (OvDisplayMode* m = modes.getFirst()) delete m;
    }
    OvList<OvDisplayMode> modes;
};

// Runs the dialog over the modes with a script of user actions.
struct DialogRun {
    DialogRun(const OvList<OvDisplayMode>& modes, std::function<void(FakeView&)> script) : dialog(&modes) {
        // A new view for each run, since the dialog deletes the one it was given.
        gView = new FakeView();
        // The dialog deletes its view when it ends; keep a copy of what the test reads.
        gView->script = [this, script](FakeView& v) {
            script(v);
            // Copied after the last action but before run() returns, while the view still exists.
            state = v;
        };
        setDialogViewFactory(makeFake);
        result = dialog.show();
        setDialogViewFactory(nullptr);
    }
    OvContextDialog dialog;
    FakeView state;
    int result;
};
}  // namespace

TEST(SettingsDialog, OpensOnFullScreenWithTheFirstModeAndDisabledEdits) {
    Modes list{{1024, 768, 32}, {640, 480, 16}};
    DialogRun run(list.modes, [](FakeView& v) { v.click(OV_DIALOG_OK); });
    EXPECT_EQ(run.state.combo, (std::vector<std::string>{"1024 by 768, 32 bits color", "640 by 480, 16 bits color"}));
    EXPECT_EQ(run.state.texts[OV_ID_WIDTH_EDIT], "640");
    EXPECT_EQ(run.state.texts[OV_ID_HEIGHT_EDIT], "480");
    EXPECT_TRUE(run.state.enabled[OV_ID_MODE_COMBO]);
    EXPECT_FALSE(run.state.enabled[OV_ID_WIDTH_EDIT]);
    EXPECT_FALSE(run.state.enabled[OV_ID_HEIGHT_EDIT]);
    EXPECT_EQ(run.result, OV_DIALOG_OK);
    // The edits show 640 by 480, yet the chosen mode is the combo's first: in full screen the
    // edits do not count.
    const OvDisplayMode& chosen = run.dialog.getChosenMode();
    EXPECT_EQ(chosen.width, 1024u);
    EXPECT_EQ(chosen.bitsPerPixel, 32u);
    EXPECT_FALSE(chosen.windowed);
}

TEST(SettingsDialog, WidthSetsHeightAndOkGivesSixteenBitWindow) {
    struct Case {
        std::string width;
        std::string height;  // shown after typing
        bool accepted;
        unsigned chosenWidth;
    };
    // The height follows as three quarters of the width: 1024 gives 768. A leading 0 makes the
    // number octal, so 0640 is 6 * 64 + 4 * 8 = 416, with a height of 312. 0800 has no valid octal
    // digit after the 0 and reads as 0. Widths below 320, such as 300 and that 0, leave the height
    // at its initial 480 and are refused at OK.
    const Case cases[] = {
        {"1024", "768", true, 1024}, {"1000", "750", true, 1000}, {"300", "480", false, 0},
        {"0640", "312", true, 416},  {"0800", "480", false, 0},
    };
    Modes list{{800, 600, 32}};
    for (const Case& c : cases) {
        DialogRun run(list.modes, [&](FakeView& v) {
            v.click(OV_ID_WINDOWED_RADIO);
            v.type(OV_ID_WIDTH_EDIT, c.width);
            EXPECT_EQ(v.texts[OV_ID_HEIGHT_EDIT], c.height) << c.width;
            v.click(OV_DIALOG_OK);
        });
        EXPECT_EQ(run.result == OV_DIALOG_OK, c.accepted) << c.width;
        if (c.accepted) {
            EXPECT_EQ(run.dialog.getChosenMode().width, c.chosenWidth);
            EXPECT_EQ(run.dialog.getChosenMode().bitsPerPixel, 16u);
            EXPECT_TRUE(run.dialog.getChosenMode().windowed);
        } else {
            ASSERT_EQ(run.state.boxes.size(), 1u) << c.width;
            EXPECT_EQ(run.state.boxes[0].first, "The window width needs to be at least 320.");
            EXPECT_EQ(run.state.boxes[0].second, unsigned(OV_BOX_ICONWARNING));
            // The refused width is replaced by the minimum and selected, ready to be typed over.
            EXPECT_EQ(run.state.texts[OV_ID_WIDTH_EDIT], "320");
            EXPECT_EQ(run.state.selected, OV_ID_WIDTH_EDIT);
            EXPECT_EQ(run.state.focus, OV_ID_WIDTH_EDIT);
        }
    }
}

TEST(SettingsDialog, HeightAndEmptyFieldWarnings) {
    struct Case {
        std::string width, height, warning, corrected;
        int field;
    };
    // A height that is too small is raised to the minimum, but an empty field stays empty: there
    // is only a warning and the focus moves to it.
    const Case cases[] = {
        {"800", "100", "The window height needs to be at least 240.", "240", OV_ID_HEIGHT_EDIT},
        {"", "480", "You must specify the width of the window.", "", OV_ID_WIDTH_EDIT},
        {"800", "", "You must specify the height of the window.", "", OV_ID_HEIGHT_EDIT},
    };
    Modes list{{800, 600, 32}};
    for (const Case& c : cases) {
        DialogRun run(list.modes, [&](FakeView& v) {
            v.click(OV_ID_WINDOWED_RADIO);
            // The width goes in first because typing it rewrites the height: 800 would set 600
            // over a height typed earlier.
            v.type(OV_ID_WIDTH_EDIT, c.width);
            v.type(OV_ID_HEIGHT_EDIT, c.height);
            v.click(OV_DIALOG_OK);
        });
        EXPECT_EQ(run.result, -1) << "the dialog stays open";
        ASSERT_EQ(run.state.boxes.size(), 1u);
        EXPECT_EQ(run.state.boxes[0].first, c.warning);
        EXPECT_EQ(run.state.texts[c.field], c.corrected);
        EXPECT_EQ(run.state.focus, c.field);
    }
}

TEST(SettingsDialog, CancelEndsWithTwoAndNoSelectionIsInvalid) {
    Modes list{{800, 600, 32}};
    DialogRun cancel(list.modes, [](FakeView& v) { v.click(OV_DIALOG_CANCEL); });
    EXPECT_EQ(cancel.result, OV_DIALOG_CANCEL);
    DialogRun none(list.modes, [](FakeView& v) {
        // Set directly, without a notification, because opening the dialog has already selected
        // the first mode.
        v.selection = -1;
        v.click(OV_DIALOG_OK);
    });
    ASSERT_EQ(none.state.boxes.size(), 1u);
    EXPECT_EQ(none.state.boxes[0].first, "Invalid error.");
    EXPECT_EQ(none.state.boxes[0].second, unsigned(OV_BOX_ICONERROR));
}

namespace {
// A screen whose mode list the test decides.
class ListedScreen : public IOvPlatform {
public:
    explicit ListedScreen(std::vector<OvPlatformMode> m) : modes(std::move(m)) {}
    bool getScreenMode(int index, OvPlatformMode& mode) override {
        // False past the last mode is what tells the caller that the list has ended.
        if (index >= static_cast<int>(modes.size())) return false;
        mode = modes[static_cast<size_t>(index)];
        return true;
    }
    IOvPlatformWindow* createWindow() override { return nullptr; }
    bool isHeadless() override { return true; }
    std::vector<OvPlatformMode> modes;
};

// Writes the modes front to back as width x height x bits, so one comparison checks both content
// and order.
std::vector<std::string> listed(const OvList<OvDisplayMode>& modes) {
    std::vector<std::string> out;
    for (OvDisplayMode* m = modes.getFirst(); m; m = m->getNext()) {
        out.push_back(std::to_string(m->width) + "x" + std::to_string(m->height) + "x" +
                      std::to_string(m->bitsPerPixel));
    }
    return out;
}
}  // namespace

TEST(ModeList, KeepsSixteenAndThirtyTwoBitModesOnceNewestFirst) {
    // The repeated 640 by 480 mode is kept once, and 8 and 24 bits are dropped. 319 and 239 each
    // fall one short of the 320 by 240 minimum, which itself passes. Each mode kept goes to the
    // front, so the result runs in the reverse of the screen's order.
    ListedScreen screen({{640, 480, 16}, {640, 480, 16}, {640, 480, 16}, {800, 600, 8}, {800, 600, 24},
                         {319, 480, 32}, {640, 239, 32}, {1024, 768, 32}, {320, 240, 32}});
    IOvPlatform* old = setPlatform(&screen);
    OvList<OvDisplayMode> modes;
    EXPECT_TRUE(enumerateDisplayModes(modes));
    EXPECT_EQ(listed(modes), (std::vector<std::string>{"320x240x32", "1024x768x32", "640x480x16"}));
    ListedScreen empty({{800, 600, 24}});
    setPlatform(&empty);
    // With no usable mode the call fails, and the three modes from the call before are gone too.
    EXPECT_FALSE(enumerateDisplayModes(modes));
    EXPECT_EQ(modes.getCount(), 0u);
    setPlatform(old);
}

TEST(ModeList, MatchingByPixelCount) {
    Modes list{{1024, 768, 32}, {800, 600, 32}, {640, 480, 16}, {600, 800, 32}};
    struct Case {
        OvPlatformMode request;
        std::string match;
    };
    // Sizes are compared by pixel count alone, among the items with the requested bits if there
    // are some. 600 by 800 and 800 by 600 both have 480,000 pixels, so even an exact match further
    // back loses. 600 by 400 at 32 bits is 240,000 pixels: 640 by 480 is only 67,200 away, but it
    // has 16 bits, so 800 by 600 wins at 240,000 away.
    const Case cases[] = {
        {{1000, 700, 32}, "1024x768x32"},  // 86,432 pixels off against 220,000
        {{600, 800, 32}, "800x600x32"},    // a tie goes to the item nearer the front
        {{640, 480, 24}, "640x480x16"},    // no 24-bit item: all items, that item's bits
        {{600, 400, 32}, "800x600x32"},
        {{600, 400, 16}, "640x480x16"},
    };
    for (const Case& c : cases) {
        OvDisplayMode request;
        request.width = c.request.width;
        request.height = c.request.height;
        request.bitsPerPixel = c.request.bitsPerPixel;
        const OvDisplayMode* m = matchDisplayMode(list.modes, request);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(std::to_string(m->width) + "x" + std::to_string(m->height) + "x" + std::to_string(m->bitsPerPixel),
                  c.match);
    }
}
