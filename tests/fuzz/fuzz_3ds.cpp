// 3DS bytes through the chunk checker, lib3ds and the conversion.
#include "engine/engine.h"
#include "tests/fuzz/fuzz_setup.h"
#include "storage/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    static IOvDisplay* display = setUpFuzzDisplay();
    IOvEngine* engine = createEngine(display);
    OvMemoryStream stream(data, size);
    engine->importScene(&stream);
    delete engine;
    return 0;
}
