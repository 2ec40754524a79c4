#include "music/audio_output.h"

#include <SDL.h>

#include <chrono>
#include <vector>

#include "core/error.h"
#include "music/source.h"

namespace {
enum { kDeviceFrames = 1024, kSilentFrames = 512 };
}

OvAudioPlayer::OvAudioPlayer(Pull pull_, void* user_) : pull(pull_), user(user_) {}

OvAudioPlayer::~OvAudioPlayer() { close(); }

bool OvAudioPlayer::open() {
    close();
    if (SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = OV_SAMPLE_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kDeviceFrames;
        want.callback = deviceCallback;
        want.userdata = this;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device != 0) {
            SDL_PauseAudioDevice(device, 0);
            return true;
        }
    }
    // No sound card: the music still runs at the real-time rate, without sound.
    if (getError()) getError()->log("Music", "No audio device could be opened (%s); playing silently.", SDL_GetError());
    silent = true;
    running = true;
    silentThread = std::thread(&OvAudioPlayer::silentLoop, this);
    return true;
}

void OvAudioPlayer::close() {
    if (device != 0) {
        SDL_CloseAudioDevice(device);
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
    self->pull(self->user, reinterpret_cast<float*>(stream), static_cast<unsigned>(bytes / (2 * sizeof(float))));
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
