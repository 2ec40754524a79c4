// 3DS bytes through the chunk checker, lib3ds and the conversion.
#include "context/platform.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/server.h"
#include "display/display_create.h"
#include "engine/engine.h"
#include "tests/fuzz/memory_stream.h"

namespace {
IOvDisplay* setUp() {
    setMessageBox([](const char*, const char*, unsigned s) {
        return (s & OV_BOX_BUTTONS_MASK) == OV_BOX_YESNO ? int(OV_BOX_RESULT_YES) : int(OV_BOX_RESULT_OK);
    });
    createError();
    createStorage(nullptr);
    createServer();
    setPlatform(getHeadlessPlatform());
    OvDisplaySettings s = windowedSettings(64, 64);
    return createDisplay(&s);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    static IOvDisplay* display = setUp();
    IOvEngine* engine = createEngine(display);
    MemoryStream stream(data, size);
    engine->importScene(&stream);
    delete engine;
    return 0;
}
