/*
 * Holds the function that shows a box, with null standing for standardErrorBox, so showMessageBox
 * works before anything is installed.
 */
#include "core/message_box.h"

#include <cstdio>
#include <string>

namespace {
OvMessageBoxFunction gBox = nullptr;
}

OvMessageBoxFunction setMessageBox(OvMessageBoxFunction box) {
    // The default is returned by address rather than as null, so a caller can call the old box or
    // install it again later.
    OvMessageBoxFunction old = gBox ? gBox : standardErrorBox;
    gBox = box;
    return old;
}

int showMessageBox(const char* caption, const char* text, unsigned style) {
    return (gBox ? gBox : standardErrorBox)(caption, text, style);
}

int standardErrorBox(const char* caption, const char* text, unsigned style) {
    std::string body;
    for (const char* p = text ? text : ""; *p; ++p) {
        // Turns CR LF into plain LF.
        if (*p != '\r') body += *p;
    }
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", body.c_str());
    std::fflush(stderr);
    return (style & OV_BOX_BUTTONS_MASK) == OV_BOX_YESNO ? OV_BOX_RESULT_YES : OV_BOX_RESULT_OK;
}

int unattendedBox(const char* caption, const char* text, unsigned style) {
    if ((style & OV_BOX_BUTTONS_MASK) == OV_BOX_YESNO) return OV_BOX_RESULT_YES;
    return standardErrorBox(caption, text, style);
}
