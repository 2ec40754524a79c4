#include "music/audio_output.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/error.h"
#include "music/source.h"

namespace {
enum { kDeviceFrames = 1024, kSilentFrames = 512 };
// How late the device may fall before its frames are dropped: well above the
// device's own buffering, well below what a viewer notices as drift.
const unsigned long long kLateFrames = OV_SAMPLE_RATE / 10;

// Sound libraries (ALSA's above all) print their failures to the terminal
// themselves; while the device is tried, their standard error goes nowhere.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        ::close(saved);
    }

private:
    int saved = -1;
};

bool gSilenceSaid = false;

// Opens the default device, the sound servers first (as SDL orders them). Each
// open device holds one reference to SDL's audio subsystem (and with it the
// sound server's connection), given back when the device closes.
unsigned openDevice(SDL_AudioSpec& want) {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec have{};
    unsigned device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

void closeDevice(unsigned device) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
}  // namespace

OvAudioPlayer::OvAudioPlayer(Pull pull_, void* user_) : pull(pull_), user(user_) {}

OvAudioPlayer::~OvAudioPlayer() { close(); }

bool OvAudioPlayer::open(bool tryDevice) {
    close();
    if (tryDevice) {
        SDL_AudioSpec want{};
        want.freq = OV_SAMPLE_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kDeviceFrames;
        want.callback = deviceCallback;
        want.userdata = this;
        consumed = 0;
        scratch.assign(kSilentFrames * 2, 0.0f);
        device = openDevice(want);
        if (device != 0) {
            SDL_PauseAudioDevice(device, 0);
            return true;
        }
        // No sound card: the music still runs at the real-time rate, without
        // sound. A notice, not an error: nothing goes to the log.
        if (!gSilenceSaid) {
            std::fprintf(stderr, "%s: no audio device: playing silently\n", program_invocation_short_name);
            gSilenceSaid = true;
        }
    }
    silent = true;
    running = true;
    silentThread = std::thread(&OvAudioPlayer::silentLoop, this);
    return true;
}

bool OvAudioPlayer::recoverIfLost() {
    if (device == 0 || SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED) return false;
    closeDevice(device);
    device = 0;
    std::fprintf(stderr, "%s: the audio device was lost: playing silently\n", program_invocation_short_name);
    silent = true;
    running = true;
    silentThread = std::thread(&OvAudioPlayer::silentLoop, this);
    return true;
}

void OvAudioPlayer::close() {
    if (device != 0) {
        closeDevice(device);
        device = 0;
    }
    if (silent) {
        running = false;
        if (silentThread.joinable()) silentThread.join();
        silent = false;
    }
}

void OvAudioPlayer::lock() {
    if (device != 0) SDL_LockAudioDevice(device);
    else silentLock.lock();
}

void OvAudioPlayer::unlock() {
    if (device != 0) SDL_UnlockAudioDevice(device);
    else silentLock.unlock();
}

void OvAudioPlayer::deviceCallback(void* user, unsigned char* stream, int bytes) {
    OvAudioPlayer* self = static_cast<OvAudioPlayer*>(user);
    unsigned frames = static_cast<unsigned>(bytes / (2 * sizeof(float)));
    self->keepTime();
    self->pull(self->user, reinterpret_cast<float*>(stream), frames);
    self->consumed += frames;
}

// A starved process (a busy machine) makes the sound server run dry; the server
// then waits for us, and the music, with every mark and the demo's end, would
// fall behind the clock for good. Frames the device should have played by now
// are decoded and dropped instead: a gap in the sound, the time kept.
void OvAudioPlayer::keepTime() {
    using Clock = std::chrono::steady_clock;
    if (consumed == 0) started = Clock::now();
    double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    auto due = static_cast<unsigned long long>(elapsed * OV_SAMPLE_RATE);
    if (due < consumed + kLateFrames) return;
    unsigned long long behind = due - consumed;
    while (behind > 0) {
        unsigned chunk = static_cast<unsigned>(std::min<unsigned long long>(behind, kSilentFrames));
        pull(user, scratch.data(), chunk);
        consumed += chunk;
        behind -= chunk;
        ++dropped;
    }
}

void OvAudioPlayer::silentLoop() {
    std::vector<float> buffer(kSilentFrames * 2);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    unsigned long long consumed = 0;
    while (running) {
        {
            std::lock_guard<std::recursive_mutex> hold(silentLock);
            pull(user, buffer.data(), kSilentFrames);
        }
        consumed += kSilentFrames;
        // Absolute deadlines: time spent rendering never slows the rate down.
        auto due = start + std::chrono::nanoseconds(consumed * 1000000000ull / OV_SAMPLE_RATE);
        std::this_thread::sleep_until(due);
    }
}
