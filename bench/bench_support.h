// What every benchmark sets up: the error reporter, storage and server, the
// headless platform, and questions answered without asking. Torn down in reverse.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "context/platform.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/server.h"
#include "display/display_create.h"
#include "storage/storage.h"

class BenchSession {
public:
    BenchSession() {
        setMessageBox(unattendedBox);
        setPlatform(getHeadlessPlatform());
        if (!createError() || !createStorage(nullptr) || !createServer()) {
            std::fprintf(stderr, "bench: cannot set up the services\n");
            std::exit(1);
        }
    }
    ~BenchSession() {
        destroyServer();
        destroyStorage();
        destroyError();
    }
    // A windowed headless display; the caller deletes it before the session ends.
    IOvDisplay* openDisplay(unsigned width, unsigned height) {
        OvDisplaySettings settings = windowedSettings(width, height);
        IOvDisplay* display = createDisplay(&settings);
        if (!display) std::exit(1);
        return display;
    }
};
