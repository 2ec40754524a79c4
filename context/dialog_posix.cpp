// The GTK view of the display-settings dialog: the template's controls built in
// code, two group frames each headed by its radio button, OK as the default.
#include <gtk/gtk.h>

#include <map>
#include <string>

#include "context/dialog.h"
#include "context/message_box_toolkit.h"
#include "core/interrupt.h"
#include "core/message_box.h"
#include "core/string.h"
#include "resources/icon.h"

namespace {
// The constructor builds all widgets, and run() attaches the dialog that receives their events.
// Signal handlers find a widget's control id in its "ov-id" data and report through command();
// calls from the dialog go the other way, from id to widget through items. The widgets belong to
// the window's tree, so destroying the window releases them.
class GtkDialogView : public IOvDialogView {
public:
    GtkDialogView() { build(); }
    ~GtkDialogView() override {
        if (window) gtk_widget_destroy(window);
        while (gtk_events_pending()) gtk_main_iteration();
    }

    int run(OvDialog* owner) override {
        // Set before onInitDialog(), since command() drops events while dialog is null and the
        // texts set there are meant to notify. Filling the controls before the window is shown
        // also avoids displaying them empty.
        dialog = owner;
        dialog->onInitDialog();
        gtk_widget_show_all(window);
        gtk_window_present(window_());
        result = OV_DIALOG_CANCEL;
        running = true;
        // The interrupt flag does not wake the GTK loop, so a timer looks at it every 100 ms. It
        // holds this pointer and therefore has to be removed before the view can be deleted.
        guint watch = g_timeout_add(100, watchInterrupt, this);
        gtk_main();
        g_source_remove(watch);
        dialog = nullptr;
        return result;
    }

    void endDialog(int value) override {
        result = value;
        // gtk_main_quit() ends the innermost running loop, so it is called once for each run(). A
        // further call, such as from the next timer tick after an interrupt, changes only the
        // result.
        if (running) {
            running = false;
            gtk_main_quit();
        }
    }

    // The template has a single combo box, so the id is ignored here and in the two methods below.
    void addComboItem(int, const char* text) override {
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), text);
    }
    void setComboSelection(int, int index) override { gtk_combo_box_set_active(GTK_COMBO_BOX(combo), index); }
    int getComboSelection(int) override { return gtk_combo_box_get_active(GTK_COMBO_BOX(combo)); }

    void setItemText(int id, const char* text) override {
        // GTK emits "changed" for a text set from code too, which reaches the dialog through
        // onChanged(). The id must belong to an edit; an unknown id does nothing.
        if (GtkWidget* w = item(id)) gtk_entry_set_text(GTK_ENTRY(w), text);
    }
    void getItemText(int id, char* buffer, int size) override {
        GtkWidget* w = item(id);
        // An unknown id or a control that is not an edit yields an empty string, so the buffer is
        // filled in each case.
        formatString(buffer, size, "%s", w && GTK_IS_ENTRY(w) ? gtk_entry_get_text(GTK_ENTRY(w)) : "");
    }
    void enableItem(int id, bool enabled) override {
        if (GtkWidget* w = item(id)) gtk_widget_set_sensitive(w, enabled);
    }
    void setFocus(int id) override {
        if (GtkWidget* w = item(id)) gtk_widget_grab_focus(w);
    }
    void selectAllText(int id) override {
        // An end position of -1 means up to the end of the text.
        if (GtkWidget* w = item(id)) gtk_editable_select_region(GTK_EDITABLE(w), 0, -1);
    }
    void checkRadio(int id) override {
        // set_active emits "toggled" before it returns, so quiet spans exactly that call and keeps
        // onRadio() from sending a command. The caller does what the command would have done.
        quiet = true;
        if (GtkWidget* w = item(id)) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), TRUE);
        quiet = false;
    }
    bool isChecked(int id) override {
        GtkWidget* w = item(id);
        return w && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w));
    }
    int showBox(const char* text, unsigned style) override {
        return toolkitMessageBoxFor(window_(), "Olvaren", text, style);
    }

private:
    GtkWindow* window_() { return GTK_WINDOW(window); }
    // Null for an id without a widget; the methods above test for it.
    GtkWidget* item(int id) {
        auto it = items.find(id);
        return it == items.end() ? nullptr : it->second;
    }
    void command(int id, int code) {
        // The signal handlers, keys and timer all report through here, so one test silences them
        // before run(), after it, and during checkRadio().
        if (dialog && !quiet) dialog->onCommand(id, code);
    }

    static void onRadio(GtkToggleButton* button, gpointer user) {
        GtkDialogView* self = static_cast<GtkDialogView*>(user);
        // Choosing one radio switches the other off, and both emit "toggled". Skipping the one
        // that went off leaves one command for each choice.
        if (!gtk_toggle_button_get_active(button)) return;
        int id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "ov-id"));
        self->command(id, OV_NOTIFY_CLICKED);
    }
    static void onChanged(GtkEditable* edit, gpointer user) {
        int id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(edit), "ov-id"));
        static_cast<GtkDialogView*>(user)->command(id, OV_NOTIFY_CHANGE);
    }
    static void onButton(GtkButton* button, gpointer user) {
        int id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "ov-id"));
        static_cast<GtkDialogView*>(user)->command(id, OV_NOTIFY_CLICKED);
    }
    // The edits take digits only.
    static void onInsert(GtkEditable* edit, gchar* text, gint length, gint*, gpointer) {
        for (gint i = 0; i < length; ++i) {
            // One other character rejects the whole insertion: pasting "12a" adds nothing.
            // Stopping the signal keeps GTK's own handler from inserting the text. Texts set from
            // code pass through here too, so they must be digits as well.
            if (!g_ascii_isdigit(text[i])) {
                g_signal_stop_emission_by_name(edit, "insert-text");
                return;
            }
        }
    }
    // Ctrl-C or SIGTERM while the dialog waits: Cancel.
    static gboolean watchInterrupt(gpointer user) {
        if (isInterrupted()) static_cast<GtkDialogView*>(user)->command(OV_DIALOG_CANCEL, OV_NOTIFY_CLICKED);
        // The timer keeps running after a Cancel; run() removes it once the loop has ended.
        return G_SOURCE_CONTINUE;
    }
    // Escape is Cancel. Return anywhere but on a button is OK, the default; a
    // focused button takes Return itself, as on any desktop dialog. The window
    // sees the key before the focused widget, so the mode list never opens on it.
    static gboolean onKey(GtkWidget* widget, GdkEventKey* event, gpointer user) {
        GtkDialogView* self = static_cast<GtkDialogView*>(user);
        if (event->keyval == GDK_KEY_Escape) {
            self->command(OV_DIALOG_CANCEL, OV_NOTIFY_CLICKED);
            return TRUE;
        }
        if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter) {
            return FALSE;
        }
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
        // Radio buttons are toggle buttons, and so is the button inside the combo box, so with the
        // focus on these Return still means OK. On OK or Cancel, FALSE passes the key on and GTK
        // presses that button.
        if (focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) return FALSE;
        self->command(OV_DIALOG_OK, OV_NOTIFY_CLICKED);
        return TRUE;
    }
    // No close box; a close request from the window manager is Cancel.
    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer user) {
        static_cast<GtkDialogView*>(user)->command(OV_DIALOG_CANCEL, OV_NOTIFY_CLICKED);
        // TRUE stops GTK from destroying the window itself; the destructor does that after the
        // loop has ended.
        return TRUE;
    }

    // Links widget and id in both directions: the data serves the signal handlers, the map serves
    // item(). Each id must be used once, since a second widget would replace the first in the map.
    GtkWidget* tag(GtkWidget* w, int id) {
        g_object_set_data(G_OBJECT(w), "ov-id", GINT_TO_POINTER(id));
        items[id] = w;
        return w;
    }

    GtkWidget* makeEdit(int id) {
        GtkWidget* edit = tag(gtk_entry_new(), id);
        gtk_entry_set_width_chars(GTK_ENTRY(edit), 5);
        // Nine digits give at most 999999999, which fits a 32-bit int when the dialog parses the
        // text.
        gtk_entry_set_max_length(GTK_ENTRY(edit), 9);
        gtk_entry_set_activates_default(GTK_ENTRY(edit), TRUE);
        g_signal_connect(edit, "insert-text", G_CALLBACK(onInsert), this);
        g_signal_connect(edit, "changed", G_CALLBACK(onChanged), this);
        return edit;
    }

    // The radio button takes the place of the frame's title, so it heads the controls it governs.
    GtkWidget* makeGroup(GtkWidget* radio, GtkWidget* row) {
        GtkWidget* frame = gtk_frame_new(nullptr);
        gtk_frame_set_label_widget(GTK_FRAME(frame), radio);
        gtk_container_set_border_width(GTK_CONTAINER(row), 8);
        gtk_container_add(GTK_CONTAINER(frame), row);
        return frame;
    }

    void build() {
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(window_(), "Olvaren Display Settings");
        gtk_window_set_modal(window_(), TRUE);
        gtk_window_set_resizable(window_(), FALSE);
        gtk_window_set_deletable(window_(), FALSE);
        gtk_window_set_position(window_(), GTK_WIN_POS_CENTER);
        gtk_window_set_type_hint(window_(), GDK_WINDOW_TYPE_HINT_DIALOG);
        // The pixbuf borrows the pixels without copying them, and the null arguments mean that
        // nothing frees them, so they must outlive the icon. A row is kIconSize * 4 bytes: red,
        // green, blue and alpha, one byte each.
        GdkPixbuf* icon = gdk_pixbuf_new_from_data(iconPixels(), GDK_COLORSPACE_RGB, TRUE, 8, kIconSize, kIconSize,
                                                   kIconSize * 4, nullptr, nullptr);
        gtk_window_set_icon(window_(), icon);
        // Gives up this method's reference; the window holds its own.
        g_object_unref(icon);
        g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), this);
        g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), this);

        // Template order is tab order: combo, full screen, width, height, windowed, OK, Cancel.
        combo = tag(gtk_combo_box_text_new(), OV_ID_MODE_COMBO);
        // The first radio of a new group starts out active, so checking it again from code emits
        // no "toggled" at all.
        GtkWidget* fullScreen = tag(gtk_radio_button_new_with_label(nullptr, "Fullscreen mode"), OV_ID_FULLSCREEN_RADIO);
        GtkWidget* width = makeEdit(OV_ID_WIDTH_EDIT);
        GtkWidget* height = makeEdit(OV_ID_HEIGHT_EDIT);
        // Joining the first button's group makes the two exclusive: switching one on switches the
        // other off.
        GtkWidget* windowed = tag(
            gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(fullScreen), "Windowed mode"),
            OV_ID_WINDOWED_RADIO);
        g_signal_connect(fullScreen, "toggled", G_CALLBACK(onRadio), this);
        g_signal_connect(windowed, "toggled", G_CALLBACK(onRadio), this);

        GtkWidget* modeRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
        gtk_box_pack_start(GTK_BOX(modeRow), gtk_label_new("Mode:"), FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(modeRow), combo, TRUE, TRUE, 0);
        GtkWidget* sizeRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
        gtk_box_pack_start(GTK_BOX(sizeRow), gtk_label_new("Mode:"), FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(sizeRow), width, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(sizeRow), gtk_label_new("by"), FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(sizeRow), height, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(sizeRow), gtk_label_new("pixels"), FALSE, FALSE, 0);

        GtkWidget* groups = gtk_box_new(GTK_ORIENTATION_VERTICAL, 10);
        gtk_box_pack_start(GTK_BOX(groups), makeGroup(fullScreen, modeRow), FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(groups), makeGroup(windowed, sizeRow), FALSE, FALSE, 0);

        GtkWidget* ok = tag(gtk_button_new_with_label("OK"), OV_DIALOG_OK);
        GtkWidget* cancel = tag(gtk_button_new_with_label("Cancel"), OV_DIALOG_CANCEL);
        g_signal_connect(ok, "clicked", G_CALLBACK(onButton), this);
        g_signal_connect(cancel, "clicked", G_CALLBACK(onButton), this);
        // A button must be allowed to be the default before it can become it, and the grab at the
        // end needs it to be inside the window already. That is why the two calls stand apart.
        gtk_widget_set_can_default(ok, TRUE);
        gtk_style_context_add_class(gtk_widget_get_style_context(ok), GTK_STYLE_CLASS_SUGGESTED_ACTION);
        GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
        gtk_box_pack_start(GTK_BOX(buttons), ok, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(buttons), cancel, FALSE, FALSE, 0);

        GtkWidget* body = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
        gtk_container_set_border_width(GTK_CONTAINER(body), 12);
        gtk_box_pack_start(GTK_BOX(body), groups, TRUE, TRUE, 0);
        gtk_box_pack_start(GTK_BOX(body), buttons, FALSE, FALSE, 0);
        gtk_container_add(GTK_CONTAINER(window), body);
        gtk_widget_grab_default(ok);
    }

    GtkWidget* window = nullptr;
    GtkWidget* combo = nullptr;
    // Looks up widgets without owning them; the pointers are good until the window is destroyed.
    std::map<int, GtkWidget*> items;
    // Set only while run() is active.
    OvDialog* dialog = nullptr;
    int result = OV_DIALOG_CANCEL;
    // True while the loop in run() still has to be told to quit.
    bool running = false;
    bool quiet = false;
};
}  // namespace

IOvDialogView* createToolkitDialogView(int resourceId) {
    // The toolkit is tested before any widget is made, because GTK cannot create widgets without a
    // display. Null makes OvDialog::show() return -1; otherwise the caller owns the view and
    // show() deletes it.
    if (resourceId != OV_DIALOG_DISPLAY_SETTINGS || !isToolkitAvailable()) return nullptr;
    return new GtkDialogView();
}
