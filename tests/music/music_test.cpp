#include <gtest/gtest.h>

#include <SDL.h>

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/error.h"
#include "core/server.h"
#include "core/timer.h"
#include "music/audio_output.h"
#include "music/music.h"
#include "music/mutex.h"
#include "storage/storage.h"
#include "tests/support/test_support.h"
#include "tools/xm/xm_writer.h"

namespace {
// Collects the signal bytes broadcast to it, in order of arrival.
struct SignalRecorder : MessageRecorder {
    SignalRecorder() : MessageRecorder(80) {}
};

XmInstrument sine() {
    XmInstrument in;
    in.name = "sine";
    for (int i = 0; i < 64; ++i) in.sample.push_back(static_cast<int16_t>(12000 * std::sin(i * 2 * M_PI / 64)));
    in.loopLength = 64;
    return in;
}

// One pattern per entry of marks: cell effect Z with that parameter on its row.
XmSong markSong(unsigned rows, unsigned speed, unsigned bpm) {
    XmSong song;
    song.channels = 2;
    song.speed = speed;
    song.bpm = bpm;
    song.patterns.emplace_back(rows, 2);
    song.orders = {0};
    song.instruments.push_back(sine());
    return song;
}

void setZ(XmPattern& p, unsigned row, unsigned channel, uint8_t value) {
    p.at(row, channel).effect = xmEffect('Z');
    p.at(row, channel).parameter = value;
}

// The music of a file, opened through the storage (its stream closed again);
// null where the file does not open or is not music.
IOvMusic* musicOf(const std::string& path) {
    IOvStream* stream = getStorage()->openFile(path.c_str());
    if (!stream) return nullptr;
    IOvMusic* music = createMusic(stream);
    delete stream;
    return music;
}

// A song written to a file of the folder, and its music.
IOvMusic* musicOf(TempDir& dir, const char* name, const std::vector<unsigned char>& bytes) {
    dir.write(name, std::string(bytes.begin(), bytes.end()));
    return musicOf(dir.file(name));
}

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(createStorage(nullptr));
        ASSERT_TRUE(createServer());
        old = setAudioOutput(OV_AUDIO_MANUAL);
    }
    void TearDown() override {
        delete music;
        setAudioOutput(old);
        destroyServer();
        destroyStorage();
    }
    IOvMusic* load(const std::vector<unsigned char>& bytes, const char* name = "song.xm") {
        delete music;
        music = musicOf(dir, name, bytes);
        return music;
    }
    // Renders seconds of audio in one go (as one audio callback would), then an update.
    std::vector<float> play(double seconds) {
        std::vector<float> pcm(static_cast<size_t>(seconds * OV_SAMPLE_RATE) * 2);
        music->render(pcm.data(), static_cast<unsigned>(pcm.size() / 2));
        float dt = 0.016f;
        getServer()->sendData(OV_MSG_UPDATE, OV_TARGET_ALL, OV_ID_SYSTEM, &dt, sizeof dt);
        return pcm;
    }
    ErrorCapture errors;
    TempDir dir;
    IOvMusic* music = nullptr;
    OvAudioOutput old = OV_AUDIO_DEVICE;
};
}  // namespace

TEST_F(MusicTest, MarksOfOneUpdateArriveNewestFirst) {
    XmSong song = markSong(4, 3, 125);
    setZ(song.patterns[0], 0, 1, 5);
    setZ(song.patterns[0], 1, 1, 7);
    ASSERT_NE(load(writeXm(song)), nullptr) << errors.logText();
    SignalRecorder recorder;
    music->play();
    play(0.2);  // a row lasts 0.06 s
    EXPECT_EQ(recorder.signals, (std::vector<int>{7, 5}));
    recorder.signals.clear();
    play(0.01);
    EXPECT_TRUE(recorder.signals.empty()) << "no mark, no message";
}

TEST_F(MusicTest, RepeatsFireAgainAndJumpsSkip) {
    XmSong song = markSong(4, 3, 125);
    song.patterns.emplace_back(4, 2);
    setZ(song.patterns[0], 0, 1, 1);
    song.patterns[0].at(1, 0).effect = xmEffect('B');  // jump to order 3
    song.patterns[0].at(1, 0).parameter = 3;
    setZ(song.patterns[0], 2, 1, 2);  // jumped over
    setZ(song.patterns[1], 0, 1, 3);
    song.orders = {1, 1, 0, 1};
    ASSERT_NE(load(writeXm(song)), nullptr);
    SignalRecorder recorder;
    music->play();
    for (int i = 0; i < 40; ++i) play(0.05);
    EXPECT_EQ(recorder.signals, (std::vector<int>{3, 3, 1, 3}));
}

TEST_F(MusicTest, FastestSongLosesNoRowAndSaysNothingAtTheEnd) {
    XmSong song = markSong(64, 1, 255);
    for (unsigned r = 0; r < 64; ++r) setZ(song.patterns[0], r, r % 2, static_cast<uint8_t>(r + 1));
    ASSERT_NE(load(writeXm(song)), nullptr);
    SignalRecorder recorder;
    music->play();
    std::vector<int> all;
    for (int i = 0; i < 200; ++i) {  // 3.2 s: well past the 0.63 s song
        play(0.016);
        all.insert(all.end(), recorder.signals.rbegin(), recorder.signals.rend());
        recorder.signals.clear();
    }
    ASSERT_EQ(all.size(), 64u) << ::testing::PrintToString(all);
    for (int r = 0; r < 64; ++r) EXPECT_EQ(all[static_cast<size_t>(r)], r + 1);
}

TEST_F(MusicTest, MarksDoNotChangeTheSound) {
    XmSong plain = markSong(16, 6, 125);
    for (unsigned r = 0; r < 16; r += 4) {
        plain.patterns[0].at(r, 0).note = static_cast<uint8_t>(49 + r);
        plain.patterns[0].at(r, 0).instrument = 1;
    }
    XmSong marked = plain;
    for (unsigned r = 0; r < 16; r += 2) setZ(marked.patterns[0], r, 0, static_cast<uint8_t>(0x40 + r));
    ASSERT_NE(load(writeXm(plain)), nullptr);
    music->play();
    std::vector<float> a = play(1.5);
    ASSERT_NE(load(writeXm(marked), "marked.xm"), nullptr);
    music->play();
    std::vector<float> b = play(1.5);
    float peak = 0;
    for (float v : a) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f) << "the notes sound";
    EXPECT_EQ(a, b);
}

TEST_F(MusicTest, PauseTwiceResumeOnceRunsAgainAndModulesCannotSeek) {
    XmSong song = markSong(64, 6, 125);
    song.patterns[0].at(0, 0).note = 49;
    song.patterns[0].at(0, 0).instrument = 1;
    ASSERT_NE(load(writeXm(song)), nullptr);
    music->play();
    play(0.5);
    music->pause();
    music->pause();
    float at = music->getTime();
    play(0.5);
    EXPECT_EQ(music->getTime(), at);
    music->resume();
    EXPECT_FALSE(music->isPaused());
    play(0.5);
    EXPECT_NEAR(music->getTime(), at + 0.5f, 0.011f);
    EXPECT_FALSE(music->setTime(0.0f));
    EXPECT_NEAR(music->getTime(), at + 0.5f, 0.011f);
    music->play();
    EXPECT_EQ(music->getTime(), 0.0f) << "play restarts";
}

TEST_F(MusicTest, WavStreamSeeksExactlyAndNeverSignals) {
    SF_INFO info{};
    info.samplerate = OV_SAMPLE_RATE;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(dir.file("tone.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<short> pcm(OV_SAMPLE_RATE * 2 * 15);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<short>(8000 * std::sin(i * 0.01));
    sf_writef_short(file, pcm.data(), OV_SAMPLE_RATE * 15);
    sf_close(file);
    music = musicOf(dir.file("tone.wav"));
    ASSERT_NE(music, nullptr) << errors.logText();
    SignalRecorder recorder;
    music->play();
    EXPECT_TRUE(music->setTime(12.5f));
    EXPECT_FLOAT_EQ(music->getTime(), 12.5f);
    play(1.0);
    EXPECT_FLOAT_EQ(music->getTime(), 13.5f);
    EXPECT_TRUE(recorder.signals.empty());
    EXPECT_EQ(music->getSongMap(), nullptr) << "a sampled stream has no rows";
}

TEST_F(MusicTest, BadFilesAreReportedAndGiveNull) {
    // The demo stops on these: the text offers no going on without music.
    const std::string fail = "Module: Music\r\nUnable to load music file as any known format.\r\n";
    XmSong song = markSong(8, 6, 125);
    std::vector<unsigned char> good = writeXm(song);
    XmSong none = song;
    none.patterns.clear();
    none.orders.clear();
    std::vector<unsigned char> noise(5000);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>((i * 7919) >> 3);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"noise", noise},
        {"truncated", std::vector<unsigned char>(good.begin(), good.begin() + 70)},
    };
    for (const Case& c : cases) {
        size_t before = errors.logText().size();
        EXPECT_EQ(load(c.bytes), nullptr) << c.name;
        EXPECT_EQ(errors.logText().substr(before), fail) << c.name;
    }
    // Broken modules from elsewhere: each loads or is refused, never crashes.
    std::string root = fixturesPath();
    if (root.empty()) return;
    for (const auto& e : std::filesystem::directory_iterator(root + "/modules/broken")) {
        std::string bytes = readWholeFile(e.path().string());
        load(std::vector<unsigned char>(bytes.begin(), bytes.end()));
        if (music) play(0.5);
    }
}

// A song saved again while the demo plays: bytes that do not load leave the
// playing song as it was, quietly; bytes that load take its place, marks and all.
TEST_F(MusicTest, ReplaceTakesOnlyASongThatLoadsAndReportsNothing) {
    XmSong song = markSong(8, 6, 125);
    ASSERT_NE(load(writeXm(song)), nullptr);
    double length = music->getLength();
    XmSong longer = markSong(32, 6, 125);
    setZ(longer.patterns[0], 0, 1, 9);
    std::vector<unsigned char> good = writeXm(longer);
    const std::vector<unsigned char> bad[] = {{}, std::vector<unsigned char>(good.begin(), good.begin() + 70),
                                              std::vector<unsigned char>(300, 0x55)};
    for (const auto& bytes : bad) {
        EXPECT_FALSE(music->replace(bytes.data(), bytes.size())) << bytes.size() << " bytes";
        EXPECT_EQ(music->getLength(), length);
    }
    EXPECT_TRUE(errors.logText().empty()) << errors.logText();
    ASSERT_TRUE(music->replace(good.data(), good.size()));
    EXPECT_GT(music->getLength(), 2 * length);
    SignalRecorder recorder;
    music->play();
    play(0.1);
    EXPECT_EQ(recorder.signals, (std::vector<int>{9})) << "the new song plays from its start";
    EXPECT_TRUE(errors.logText().empty()) << errors.logText();
}

// The map a demo maker moves through the song by: the order list, each entry's
// pattern and rows, and each row's second as the song plays from its start,
// through a change of speed; a replaced song has a map of its own (a sampled
// stream has none: see the WAV stream's test).
TEST_F(MusicTest, TheSongMapGivesEachRowItsSecond) {
    XmSong song = markSong(16, 3, 150);  // a row lasts 3 ticks of 2.5 / 150 s: 0.05 s
    song.patterns.emplace_back(12, 2);
    song.patterns[1].at(0, 0).effect = xmEffect('F');  // from there 2 ticks a row: 1 / 30 s
    song.patterns[1].at(0, 0).parameter = 2;
    song.orders = {0, 1, 0};
    ASSERT_NE(load(writeXm(song)), nullptr);
    IOvSongMap* map = music->getSongMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getOrderCount(), 3);
    struct Case {
        int order, row;
        int pattern, rows;  // of the entry
        bool known;
        double seconds;
    } cases[] = {
        {0, 0, 0, 16, true, 0.0},   {0, 5, 0, 16, true, 0.25},  {1, 0, 1, 12, true, 0.8},
        {1, 3, 1, 12, true, 0.9},   {2, 0, 0, 16, true, 1.2},   {2, 15, 0, 16, true, 1.7},
        {1, 12, 1, 12, false, 0},   {3, 0, -1, 0, false, 0},    {-1, 0, -1, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " row " << c.row);
        EXPECT_EQ(map->getPattern(c.order), c.pattern);
        EXPECT_EQ(map->getRowCount(c.order), c.rows);
        double seconds = -1;
        EXPECT_EQ(map->getRowTime(c.order, c.row, seconds), c.known);
        if (c.known) {
            EXPECT_NEAR(seconds, c.seconds, 1e-6);
        }
        if (c.rows) {
            EXPECT_EQ(map->getRowsPerBeat(c.order), 4) << "XM says no rows per beat";
        }
    }
    std::vector<unsigned char> longer = writeXm(markSong(32, 6, 125));
    ASSERT_TRUE(music->replace(longer.data(), longer.size()));
    ASSERT_NE(music->getSongMap(), nullptr);
    EXPECT_EQ(music->getSongMap()->getRowCount(0), 32) << "the new song's map";
}

TEST_F(MusicTest, RealModulesWithMarksFromElsewhere) {
    std::string root = fixturesPath();
    if (root.empty()) GTEST_SKIP() << "../shared/fixtures is absent";
    std::string bytes = readWholeFile(root + "/modules/libxmp_stereo.xm");
    ASSERT_NE(load(std::vector<unsigned char>(bytes.begin(), bytes.end())), nullptr);
    SignalRecorder recorder;
    music->play();
    for (int i = 0; i < 800; ++i) play(0.016);
    EXPECT_EQ(recorder.signals.size(), 2u);
}

TEST(Mutex, OnlyTheHolderUnlocksAsManyTimesAsItLocked) {
    IOvMutex* mutex = createMutex();
    ASSERT_NE(mutex, nullptr);
    EXPECT_FALSE(mutex->unlock()) << "not held";
    ASSERT_TRUE(mutex->lock(0));
    ASSERT_TRUE(mutex->lock(0));
    bool otherUnlocked = true;
    std::thread other([&] { otherUnlocked = mutex->unlock(); });
    other.join();
    EXPECT_FALSE(otherUnlocked) << "another thread does not hold it";
    EXPECT_TRUE(mutex->unlock());
    EXPECT_TRUE(mutex->unlock());
    EXPECT_FALSE(mutex->unlock()) << "one unlock more than locks";
    delete mutex;
}

TEST(Mutex, TimedLockGivesUpWhileAnotherThreadHoldsIt) {
    IOvMutex* mutex = createMutex();
    ASSERT_NE(mutex, nullptr);
    ASSERT_TRUE(mutex->lock(0));
    EXPECT_TRUE(mutex->lock(0)) << "the owner may lock again";
    bool got = true;
    double waited = 0;
    std::thread other([&] {
        auto t0 = std::chrono::steady_clock::now();
        got = mutex->lock(0.25f);
        waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    });
    other.join();
    EXPECT_FALSE(got);
    EXPECT_GE(waited, 0.24);
    EXPECT_TRUE(mutex->unlock());
    EXPECT_TRUE(mutex->unlock());
    delete mutex;
}

// This machine has no sound card: the music must still run at the real-time rate.
TEST(MusicOutput, WithoutADeviceTheMusicKeepsRealTime) {
    ErrorCapture errors;
    TempDir dir;
    ASSERT_TRUE(createStorage(nullptr));
    ASSERT_TRUE(createServer());
    XmSong song = markSong(64, 6, 125);  // 7.7 s
    IOvMusic* music = musicOf(dir, "long.xm", writeXm(song));
    ASSERT_NE(music, nullptr);
    music->play();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto t0 = std::chrono::steady_clock::now();
    float m0 = music->getTime();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    float m1 = music->getTime();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_NEAR((m1 - m0) / wall, 1.0, 0.01);
    delete music;
    destroyServer();
    destroyStorage();
}

namespace {
// A clock the test sets; the audio output's thread reads it too.
struct SetClock : IOvClockSource {
    std::atomic<double> seconds{0};
    double now() override { return seconds; }
};
}  // namespace

// A mark waits for its sound on the clock the timer reads: the output stamps it
// with when its buffer was asked for plus its place in that buffer, and the
// music hands it over once that clock has come so far. Here the clock stands at
// 100 s while the silent output plays a few rows: before 100 s no mark is
// heard; they come as the clock passes their places, and one buffer (512
// frames) after 100 s every one has come, once.
TEST(MusicOutput, AMarkArrivesOnlyOnceTheTimersClockSaysItIsHeard) {
    ErrorCapture errors;
    TempDir dir;
    SetClock clock;
    clock.seconds = 100;
    IOvClockSource* oldClock = setClockSource(&clock);
    OvAudioOutput oldOutput = setAudioOutput(OV_AUDIO_SILENT);
    ASSERT_TRUE(createStorage(nullptr));
    ASSERT_TRUE(createServer());
    XmSong song = markSong(64, 1, 125);  // a row every 882 frames
    for (unsigned r = 0; r < 64; ++r) setZ(song.patterns[0], r, 1, static_cast<uint8_t>(r));
    IOvMusic* music = musicOf(dir, "rows.xm", writeXm(song));
    ASSERT_NE(music, nullptr);
    SignalRecorder* recorder = new SignalRecorder();  // the server deletes what is left registered
    music->play();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    music->pause();  // no mark after this
    auto updateAt = [&](double seconds) {
        clock.seconds = seconds;
        float dt = 0.001f;
        getServer()->sendData(OV_MSG_UPDATE, OV_TARGET_ALL, OV_ID_SYSTEM, &dt, sizeof dt);
    };
    updateAt(99.99);
    EXPECT_TRUE(recorder->signals.empty()) << "nothing asked for at 100 s is heard before";
    std::vector<size_t> arrived;
    for (unsigned frame = 0; frame <= 512; frame += 16) {
        updateAt(100 + static_cast<double>(frame) / OV_SAMPLE_RATE);
        if (arrived.empty() || arrived.back() != recorder->signals.size()) arrived.push_back(recorder->signals.size());
    }
    EXPECT_GT(arrived.size(), 2u) << "the marks come with their places in the buffers, not at once";
    std::vector<int> rows = recorder->signals;
    std::sort(rows.begin(), rows.end());
    ASSERT_GE(rows.size(), 5u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], static_cast<int>(i)) << "every row once";
    delete music;
    delete recorder;
    destroyServer();
    destroyStorage();
    setAudioOutput(oldOutput);
    setClockSource(oldClock);
}

// A device whose request waits for the decoder's lock is not lost: a seek's
// replay on the main thread can hold the lock longer than a frozen sound
// server's bound. SDL's disk driver stands in for a sound card (it asks for
// sound at the real-time rate and writes it to a file).
TEST(MusicOutput, ARequestWaitingForTheDecoderIsNotALostDevice) {
    TempDir dir;
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", dir.file("out.raw").c_str(), 1);
    std::atomic<unsigned long long> pulled{0};
    // An earlier test's open of a device this machine lacks may still be on its
    // way back (slowly, under ThreadSanitizer): this one waits for its turn.
    for (int i = 0; i < 300 && OvAudioPlayer::openInFlight(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    {
        OvAudioPlayer player(
            [](void* user, float* stereo, unsigned frames) {
                std::memset(stereo, 0, frames * 2 * sizeof(float));
                *static_cast<std::atomic<unsigned long long>*>(user) += frames;
            },
            &pulled);
        ASSERT_TRUE(player.open());
        player.settle();
        ASSERT_FALSE(player.isSilent()) << "SDL's disk driver plays";
        std::thread replay([&] {
            player.lock();
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
            player.unlock();
        });
        // The main thread looks every frame meanwhile, as the player does.
        bool lost = false;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3400);
        while (std::chrono::steady_clock::now() < until) {
            lost = lost || player.recoverIfLost();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        replay.join();
        EXPECT_FALSE(lost) << "a request held back by the decoder's lock";
        EXPECT_FALSE(player.isSilent());
        player.close();
    }
    EXPECT_GT(pulled.load(), 0u);
    SDL_setenv("SDL_AUDIODRIVER", "", 1);
}
