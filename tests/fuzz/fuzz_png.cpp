// PNG bytes through the display's decoder and on into a texture, as loadTexture
// takes them: scaling to powers of two, mipmaps, the upload (headless Mesa).
#include "context/platform.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/server.h"
#include "display/display_create.h"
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
    MemoryStream stream(data, size);
    // The last byte picks mipmaps or not, so both upload paths are tried.
    unsigned flags = size > 0 && (data[size - 1] & 1) ? unsigned(OV_TEXTURE_MIPMAPS) : 0u;
    delete display->loadTextureFromStream(&stream, GL_RGBA, flags, nullptr);
    return 0;
}
