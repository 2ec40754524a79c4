// Music bytes into a player, then a second of audio with its marks.
#include <vector>

#include "music/music.h"
#include "tests/fuzz/fuzz_setup.h"
#include "storage/memory_stream.h"

namespace {
// Returns a value only so that it can initialise a static. With manual output, audio is made just
// when render() is called.
bool setUp() {
    setUpFuzzServices();
    setAudioOutput(OV_AUDIO_MANUAL);
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    // Runs once, at the first input; later inputs share the services.
    static bool ready = setUp();
    (void)ready;
    OvMemoryStream stream(data, size);
    IOvMusic* music = createMusic(&stream);
    if (music) {
        music->play();
        std::vector<float> pcm(4410 * 2);
        // Ten blocks of 4410 frames make the second.
        for (int i = 0; i < 10; ++i) music->render(pcm.data(), 4410);
        float dt = 0.1f;
        getServer()->sendData(OV_MSG_UPDATE, OV_TARGET_ALL, OV_ID_SYSTEM, &dt, sizeof dt);
        delete music;
    }
    return 0;
}
