// The signal pipeline across threads: the audio thread renders and records marks
// while the main thread takes them, pauses, resumes, reads the time and makes a
// loop's way back (a cue decoded ahead on a thread of its own, taken at a seam).
// Run under ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/server.h"
#include "music/music.h"
#include "storage/storage.h"
#include "tests/support/test_support.h"
#include "tools/xm/xm_writer.h"

TEST(MusicThreads, MarksCrossFromTheAudioThreadWhileTheMainThreadWorks) {
    ErrorCapture errors;
    TempDir dir;
    ASSERT_TRUE(createStorage(nullptr));
    ASSERT_TRUE(createServer());
    XmSong song;
    song.channels = 1;
    song.speed = 1;
    song.bpm = 255;
    song.patterns.emplace_back(64, 1);
    for (unsigned r = 0; r < 64; ++r) {
        song.patterns[0].at(r, 0).effect = xmEffect('Z');
        song.patterns[0].at(r, 0).parameter = static_cast<uint8_t>(r);
    }
    song.orders = {0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<unsigned char> bytes = writeXm(song);
    dir.write("fast.xm", std::string(bytes.begin(), bytes.end()));
    IOvStream* stream = getStorage()->openFile(dir.file("fast.xm").c_str());
    IOvMusic* music = createMusic(stream);
    delete stream;
    ASSERT_NE(music, nullptr);
    MessageRecorder* counter = new MessageRecorder(81);  // the server deletes what is left registered
    music->play();
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int round = 0;
    while (std::chrono::steady_clock::now() < end) {
        float dt = 0.005f;
        getServer()->sendData(OV_MSG_UPDATE, OV_TARGET_ALL, OV_ID_SYSTEM, &dt, sizeof dt);
        if (++round % 50 == 0) {
            music->pause();
            music->getTime();
            music->resume();
        }
        if (round % 70 == 35) {
            // A loop's way back as a seek makes it: the cue decoded ahead on a
            // thread of its own, handed out here, taken at a seam a little on.
            music->prepareCue(44100, 735);
            music->cue(music->getTime() + 0.1, 44100);
            std::vector<float> block(735 * 2);
            for (int k = 0; k < 60; ++k) music->render(block.data(), 735);
            music->takeCue();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    delete music;
    // About 100 rows a second at the real-time rate.
    EXPECT_GT(counter->count(OV_MSG_SIGNAL), 80);
    delete counter;
    destroyServer();
    destroyStorage();
}
