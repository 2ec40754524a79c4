// PNG bytes into a surface through the display's decoder.
#include "core/error.h"
#include "core/message_box.h"
#include "core/server.h"
#include "display/display_local.h"
#include "tests/fuzz/memory_stream.h"

namespace {
OvDisplay* setUp() {
    setMessageBox([](const char*, const char*, unsigned) { return int(OV_BOX_RESULT_OK); });
    createError();
    createStorage(nullptr);
    createServer();
    return new OvDisplay();  // surfaces need no GL context
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    static OvDisplay* display = setUp();
    MemoryStream stream(data, size);
    delete display->loadSurfaceFromStream(&stream, "fuzz");
    return 0;
}
