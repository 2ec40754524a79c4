// PNG bytes through the display's decoder and on into a texture, as loadTexture
// takes them: scaling to powers of two, mipmaps, the upload (headless Mesa).
#include "tests/fuzz/fuzz_setup.h"
#include "storage/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    static IOvDisplay* display = setUpFuzzDisplay();
    OvMemoryStream stream(data, size);
    // The last byte picks mipmaps or not, so both upload paths are tried.
    unsigned flags = size > 0 && (data[size - 1] & 1) ? unsigned(OV_TEXTURE_MIPMAPS) : 0u;
    delete display->loadTextureFromStream(&stream, GL_RGBA, flags, nullptr);
    return 0;
}
