// The GTK message box behind the system's box seam, and the toolkit's start.
#include "context/message_box_toolkit.h"

#include <gtk/gtk.h>

#include <string>

#include "context/platform.h"
#include "core/interrupt.h"
#include "core/message_box.h"

namespace {
std::string withoutCarriageReturns(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p != '\r') out += *p;
    }
    return out;
}

GtkMessageType messageType(unsigned style) {
    switch (style & OV_BOX_ICON_MASK) {
    case OV_BOX_ICONERROR: return GTK_MESSAGE_ERROR;
    case OV_BOX_ICONQUESTION: return GTK_MESSAGE_QUESTION;
    case OV_BOX_ICONWARNING: return GTK_MESSAGE_WARNING;
    case OV_BOX_ICONINFORMATION: return GTK_MESSAGE_INFO;
    default: return GTK_MESSAGE_OTHER;
    }
}

void drainEvents() {
    while (gtk_events_pending()) gtk_main_iteration();
}

// A signal answers the box as its safe button would: No, or OK.
gboolean watchInterrupt(gpointer dialog) {
    if (!isInterrupted()) return G_SOURCE_CONTINUE;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_NO);
    return G_SOURCE_REMOVE;
}
}  // namespace

bool isToolkitAvailable() {
    static int state = -1;
    if (state < 0) state = gtk_init_check(nullptr, nullptr) ? 1 : 0;
    return state == 1;
}

int toolkitMessageBox(const char* caption, const char* text, unsigned style) {
    return toolkitMessageBoxFor(nullptr, caption, text, style);
}

int toolkitMessageBoxFor(void* parent, const char* caption, const char* text, unsigned style) {
    bool yesNo = (style & OV_BOX_BUTTONS_MASK) == OV_BOX_YESNO;
    // After Ctrl-C nobody waits for a box: the program is on its way out.
    if (isInterrupted()) return yesNo ? OV_BOX_RESULT_NO : OV_BOX_RESULT_OK;
    if (!isToolkitAvailable()) return standardErrorBox(caption, text, style);
    // The first paragraph is the heading; the rest is the detail below it.
    std::string body = withoutCarriageReturns(text);
    std::string heading = body, detail;
    size_t gap = body.find("\n\n");
    if (gap != std::string::npos) {
        heading = body.substr(0, gap);
        detail = body.substr(gap + 2);
    }
    GtkWidget* dialog = gtk_message_dialog_new(static_cast<GtkWindow*>(parent), GTK_DIALOG_MODAL, messageType(style),
                                               yesNo ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s", heading.c_str());
    if (!detail.empty()) gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), caption ? caption : "");
    // As on the system the demo was made for, the first button is the default.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), yesNo ? GTK_RESPONSE_YES : GTK_RESPONSE_OK);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    GSource* watch = g_timeout_source_new(100);
    g_source_set_callback(watch, watchInterrupt, dialog, nullptr);
    g_source_attach(watch, nullptr);
    gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    // The watch goes with the box, whether it answered for the user or not (a
    // signal may come after the user's answer, before the watch looks).
    g_source_destroy(watch);
    g_source_unref(watch);
    gtk_widget_destroy(dialog);
    drainEvents();
    // The box took the focus from the demo's window: give it back.
    raisePlatformWindows();
    if (yesNo) return response == GTK_RESPONSE_YES ? OV_BOX_RESULT_YES : OV_BOX_RESULT_NO;
    return OV_BOX_RESULT_OK;
}

void installToolkitMessageBox() { setMessageBox(toolkitMessageBox); }
