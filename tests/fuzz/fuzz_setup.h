// What each fuzz target sets up once, before its first input: the services the
// loaders report to (an error reporter, the storage, the server) behind a
// message box that answers at once, and for the targets that draw, a small
// headless display.
#pragma once

#include "context/platform.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/server.h"
#include "display/display_create.h"
#include "storage/storage.h"

// Every box is answered at once: Yes to a question, OK to the rest.
inline void setUpFuzzServices() {
    setMessageBox([](const char*, const char*, unsigned style) {
        return (style & OV_BOX_BUTTONS_MASK) == OV_BOX_YESNO ? int(OV_BOX_RESULT_YES) : int(OV_BOX_RESULT_OK);
    });
    createError();
    createStorage(nullptr);
    createServer();
}

// The services and a 64 x 64 display in a headless GL context.
inline IOvDisplay* setUpFuzzDisplay() {
    setUpFuzzServices();
    setPlatform(getHeadlessPlatform());
    OvDisplaySettings settings = windowedSettings(64, 64);
    return createDisplay(&settings);
}
