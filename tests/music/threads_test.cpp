// The signal pipeline across threads: the audio thread renders and records marks
// while the main thread takes them, pauses, resumes and reads the time. Run under
// ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    delete music;
    // About 100 rows a second at the real-time rate.
    EXPECT_GT(counter->count(OV_MSG_SIGNAL), 80);
    delete counter;
    destroyServer();
    destroyStorage();
}
