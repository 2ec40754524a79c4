// The audio output: the SDL device opened on a thread of its own and given a
// bound to start in, the silent real-time output, and the device's time line.
#include "music/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/console.h"
#include "core/error.h"
#include "core/timer.h"
#include "music/server_latency.h"
#include "music/source.h"

namespace {
enum { kDeviceFrames = 1024, kSilentFrames = 512 };
// How late the device may fall before its frames are dropped: well above the
// device's own buffering, well below what a viewer notices as drift.
const unsigned long long kLateFrames = OV_SAMPLE_RATE / 10;
// How long the device may take from the open to its first request for samples.
// A sound server can take the stream and never run it (PipeWire's PulseAudio
// service with no session manager to link it to a sink); the sound library
// would then hold the open for its own half-minute timeout while the picture
// waits. A working server asks within milliseconds, a busy machine's within a
// few hundred.
const std::chrono::milliseconds kStartBound(1500);
// How long a playing device may go without asking for sound before it is
// taken as lost (a sound server that froze). A sink that renders ahead (such
// as PulseAudio's null sink) asks in bursts well over a second apart.
const std::chrono::milliseconds kStallBound(2500);
// How long the picture waits for a lost device to close before the silent
// output takes over.
const std::chrono::milliseconds kRecoveryCloseBound(100);

// Sound libraries (ALSA's above all) print their failures to the terminal
// themselves; while the device is tried, their standard error goes nowhere.
// Whichever ends the try first, the open returning on its thread or the player
// settling without it, gives standard error back.
class QuietStandardError {
public:
    void begin() {
        std::lock_guard<std::mutex> hold(lock);
        if (saved >= 0) return;
        saved = silenceStandardError();
    }
    void end() {
        std::lock_guard<std::mutex> hold(lock);
        if (saved < 0) return;
        restoreStandardError(saved);
        saved = -1;
    }

private:
    std::mutex lock;
    int saved = -1;
};

QuietStandardError gQuiet;
bool gSilenceSaid = false;
// An open that has not returned: SDL opens one device at a time, and a sound
// server that holds one open would hold the next the same way.
std::atomic<bool> gOpenInFlight{false};

void sayNoDevice() {
    // A notice, not an error: nothing goes to the log.
    if (gSilenceSaid) return;
    std::fprintf(stderr, "%s: no audio device: playing silently\n", programShortName());
    gSilenceSaid = true;
}

// SDL's WASAPI driver (Windows) hands the audio engine one device period at a
// time. Callbacks of another size would leave part of each in SDL's own buffer
// in front of the next, an amount that changes every callback and that nobody
// can ask for (SDL also fills it with silence while the device starts paused):
// there the callbacks take the period's size, and SDL keeps nothing back.
bool writesDevicePeriods(const char* driver) { return driver && std::strcmp(driver, "wasapi") == 0; }

// Opens the default device, the sound servers first (as SDL orders them). Each
// open device holds one reference to SDL's audio subsystem (and with it the
// sound server's connection), given back when the device closes.
unsigned openDevice(SDL_AudioSpec& want, SDL_AudioSpec& have) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    int changes = writesDevicePeriods(SDL_GetCurrentAudioDriver()) ? SDL_AUDIO_ALLOW_SAMPLES_CHANGE : 0;
    unsigned device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
    if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

// How long after a callback its first frame is heard, as far as it can be known
// when the device opens: a sound server (PulseAudio, PipeWire) takes the buffer
// as the callback returns and says itself how long it holds it (asked of it
// later); Windows' audio engine says its stream's latency at once, for the
// device periods SDL's driver hands it; any other device driver holds one more
// buffer in front of it. On the thread that opened the device.
double deviceLatency(const char* driver, const SDL_AudioSpec& have) {
    std::string name = driver ? driver : "";
    if (name == "pulseaudio" || name == "pipewire" || name == "disk" || name == "dummy") return 0.0;
    const double oneBuffer = static_cast<double>(have.samples) / OV_SAMPLE_RATE;
    if (writesDevicePeriods(driver)) {
        double engine = serverOutputLatency();
        return engine >= 0 ? engine : oneBuffer;
    }
    return oneBuffer;
}

void closeDevice(unsigned device) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Closing waits for the device's thread, which a frozen sound server holds for
// good: the close runs on a thread of its own and is waited for up to bound.
// One that does not return by then is left to finish whenever the server lets
// it (the process may end before that). What the device's callback reads
// (keep) lives until the close has returned. False when it was left.
bool closeDeviceBounded(unsigned device, std::chrono::milliseconds bound, std::shared_ptr<void> keep) {
    struct Closing {
        std::mutex lock;
        std::condition_variable done;
        bool closed = false;
        unsigned device = 0;
        std::shared_ptr<void> keep;
    };
    auto closing = std::make_shared<Closing>();
    closing->device = device;
    closing->keep = std::move(keep);
    auto* held = new std::shared_ptr<Closing>(closing);
    SDL_Thread* thread = SDL_CreateThread(
        [](void* data) -> int {
            std::unique_ptr<std::shared_ptr<Closing>> record(static_cast<std::shared_ptr<Closing>*>(data));
            Closing& c = **record;
            closeDevice(c.device);
            c.keep.reset();
            {
                std::lock_guard<std::mutex> hold(c.lock);
                c.closed = true;
            }
            c.done.notify_all();
            return 0;
        },
        "audio close", held);
    if (!thread) {
        delete held;
        closeDevice(device);
        return true;
    }
    SDL_DetachThread(thread);
    std::unique_lock<std::mutex> hold(closing->lock);
    return closing->done.wait_for(hold, bound, [&] { return closing->closed; });
}
}  // namespace

// One attempt at the device, shared by the player and the thread that opens it.
// One of two things happens first: the device asks for samples (started: the
// player owns the device), or the player stops waiting (abandoned: the thread
// closes the device whenever its open returns, and the callback, should it run,
// touches nothing of the player's).
struct OvAudioPlayer::Opening {
    enum State { WAITING, STARTED, ABANDONED };

    // Moves from waiting to state; true when state is where it now stands.
    bool settle(State to) {
        int from = WAITING;
        bool moved = state.compare_exchange_strong(from, to);
        if (moved) {
            // Taken so that no waiter misses the change between its test and its sleep.
            { std::lock_guard<std::mutex> hold(lock); }
            changed.notify_all();
        }
        return moved || from == to;
    }

    // On the opening thread, which holds its own reference to this record.
    void run() {
        SDL_AudioSpec have{};
        unsigned opened = openDevice(want, have);
        gOpenInFlight = false;
        gQuiet.end();
        std::string driver;
        if (opened != 0) {
            const char* name = SDL_GetCurrentAudioDriver();
            driver = name ? name : "";
            latency = deviceLatency(name, have);
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            device = opened;
            returned = true;
        }
        changed.notify_all();
        if (opened == 0) return;
        if (state != ABANDONED) SDL_PauseAudioDevice(opened, 0);
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [this] { return state != WAITING; });
        if (state == STARTED) {
            // The sound server's latency, asked twice a second while the device
            // plays, from its first second on (until then a sink that had
            // rendered far ahead before the stream came reports up to a second,
            // which the stream does not wait); the median of the last five
            // smooths what the server holds as it drains between two callbacks.
            if (driver != "pulseaudio" && driver != "pipewire") return;
            const double own = latency;
            std::vector<double> recent;
            auto pause = std::chrono::milliseconds(1000);
            while (!changed.wait_for(hold, pause, [this] { return finished; })) {
                pause = std::chrono::milliseconds(500);
                hold.unlock();
                double server = serverOutputLatency();
                if (server >= 0 && server < 0.5) {
                    recent.push_back(server);
                    if (recent.size() > 5) recent.erase(recent.begin());
                    std::vector<double> sorted = recent;
                    std::sort(sorted.begin(), sorted.end());
                    latency = own + sorted[sorted.size() / 2];
                }
                hold.lock();
            }
            return;
        }
        hold.unlock();
        closeDevice(opened);
    }

    OvAudioPlayer* player = nullptr;
    SDL_AudioSpec want{};
    std::atomic<int> state{WAITING};
    std::mutex lock;
    std::condition_variable changed;
    bool returned = false;  // the open returned, with device (0 when it failed)
    unsigned device = 0;
    // Seconds from a callback's return until its first frame is heard.
    std::atomic<double> latency{0.0};
    bool finished = false;  // the player let go of the device: no more asking

    void finish() {
        {
            std::lock_guard<std::mutex> hold(lock);
            finished = true;
        }
        changed.notify_all();
    }
};

OvAudioPlayer::OvAudioPlayer(Pull pull_, void* user_) : pull(pull_), user(user_) {}

OvAudioPlayer::~OvAudioPlayer() { close(); }

bool OvAudioPlayer::openInFlight() { return gOpenInFlight; }

bool OvAudioPlayer::open(bool tryDevice) {
    close();
    if (!tryDevice) {
        startSilent();
        return true;
    }
    // No sound card, or none that plays: the music still runs at the real-time
    // rate, without sound.
    if (gOpenInFlight) {
        sayNoDevice();
        startSilent();
        return true;
    }
    opening = std::make_shared<Opening>();
    opening->player = this;
    opening->want.freq = OV_SAMPLE_RATE;
    opening->want.format = AUDIO_F32SYS;
    opening->want.channels = 2;
    opening->want.samples = kDeviceFrames;
    opening->want.callback = deviceCallback;
    opening->want.userdata = opening.get();
    consumed = 0;
    scratch.assign(kSilentFrames * 2, 0.0f);
    openedAt = std::chrono::steady_clock::now();
    gOpenInFlight = true;
    gQuiet.begin();
    // An SDL thread: SDL frees what it keeps for the thread (its error text) when
    // the thread ends, which it cannot do for a thread it did not make.
    auto* held = new std::shared_ptr<Opening>(opening);
    SDL_Thread* thread = SDL_CreateThread(
        [](void* data) -> int {
            std::unique_ptr<std::shared_ptr<Opening>> attempt(static_cast<std::shared_ptr<Opening>*>(data));
            (*attempt)->run();
            return 0;
        },
        "audio open", held);
    if (!thread) {
        delete held;
        opening.reset();
        gOpenInFlight = false;
        gQuiet.end();
        sayNoDevice();
        startSilent();
        return true;
    }
    SDL_DetachThread(thread);
    return true;
}

void OvAudioPlayer::settle() {
    if (!opening || device != 0) return;
    {
        std::unique_lock<std::mutex> hold(opening->lock);
        opening->changed.wait_until(hold, openedAt + kStartBound, [this] {
            return opening->state == Opening::STARTED || (opening->returned && opening->device == 0);
        });
    }
    gQuiet.end();
    // The device may start even now: whichever comes first holds.
    if (!opening->settle(Opening::ABANDONED)) {
        std::lock_guard<std::mutex> hold(opening->lock);
        device = opening->device;
        // Its first request may still be on its way to the stamp.
        fedUntil = std::chrono::steady_clock::now().time_since_epoch().count();
        return;
    }
    opening.reset();
    sayNoDevice();
    startSilent();
}

void OvAudioPlayer::startSilent() {
    silent = true;
    latency = 0.0;
    running = true;
    silentThread = std::thread(&OvAudioPlayer::silentLoop, this);
}

bool OvAudioPlayer::recoverIfLost() {
    if (device == 0) return false;
    // A device asks for sound every few hundredths of a second, paused music or
    // not; one that has been fed and asked for nothing more for kStallBound
    // hangs on a frozen sound server. Not so a request that waits for the
    // decoder's lock (a seek's replay holds it), nor when this thread was itself
    // held up (a starved process, a long replay): the device gets the next pass.
    const auto now = std::chrono::steady_clock::now();
    const auto fed = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(fedUntil.load()));
    const bool watched = lastLossCheck.time_since_epoch().count() != 0 && now - lastLossCheck < kStallBound / 2;
    lastLossCheck = now;
    bool stalled = watched && !inPull && now - fed > kStallBound;
    if (!stalled && SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED) return false;
    if (opening) opening->finish();
    // The picture goes on meanwhile: a close the server holds is not waited for.
    closeDeviceBounded(device, kRecoveryCloseBound, opening);
    opening.reset();
    device = 0;
    std::fprintf(stderr, "%s: the audio device was lost: playing silently\n", programShortName());
    // The silent output goes on where the device's time line stands now: what the
    // device should have played meanwhile is decoded and dropped first.
    lock();
    if (consumed > 0) dropFrames(framesBehind());
    unlock();
    startSilent();
    return true;
}

void OvAudioPlayer::close() {
    // Closed before it settled: a device that started is ours to close.
    if (opening && device == 0 && !opening->settle(Opening::ABANDONED)) {
        std::lock_guard<std::mutex> hold(opening->lock);
        device = opening->device;
    }
    if (opening) {
        gQuiet.end();
        opening->finish();
    }
    // The device's callback reads the attempt until the device is closed.
    if (device != 0) {
        closeDeviceBounded(device, kStartBound, opening);
        device = 0;
    }
    opening.reset();
    if (silent) {
        running = false;
        if (silentThread.joinable()) silentThread.join();
        silent = false;
    }
}

void OvAudioPlayer::lock() { decoderLock.lock(); }

void OvAudioPlayer::unlock() { decoderLock.unlock(); }

void OvAudioPlayer::deviceCallback(void* user, unsigned char* stream, int bytes) {
    Opening* attempt = static_cast<Opening*>(user);
    if (attempt->state != Opening::STARTED && !attempt->settle(Opening::STARTED)) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    OvAudioPlayer* self = attempt->player;
    // Under way from before the decoder's lock, which the main thread may hold a while.
    self->inPull = true;
    std::lock_guard<std::recursive_mutex> hold(self->decoderLock);
    unsigned frames = static_cast<unsigned>(bytes / (2 * sizeof(float)));
    self->keepTime();
    self->latency = attempt->latency.load();
    self->pullAskedAt = readClock();
    self->pullLatency = self->latency;
    self->pullDropped = false;
    self->pull(self->user, reinterpret_cast<float*>(stream), frames);
    self->consumed += frames;
    // A device may take far more than it needs at once (a sound server's sink
    // renders ahead) and then ask for nothing until that has been played.
    const auto now = std::chrono::steady_clock::now();
    const auto held = self->started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(static_cast<double>(self->consumed) / OV_SAMPLE_RATE));
    self->fedUntil = std::max(now, held).time_since_epoch().count();
    self->inPull = false;
}

// A starved process (a busy machine) makes the sound server run dry; the server
// then waits for us, and the music, with every mark and the demo's end, would
// fall behind the clock for good. Frames the device should have played by now
// are decoded and dropped instead: a gap in the sound, the time kept.
void OvAudioPlayer::keepTime() {
    if (consumed == 0) started = std::chrono::steady_clock::now();
    unsigned long long behind = framesBehind();
    if (behind >= kLateFrames) dropFrames(behind);
}

unsigned long long OvAudioPlayer::framesBehind() const {
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    auto due = static_cast<unsigned long long>(elapsed * OV_SAMPLE_RATE);
    return due > consumed ? due - consumed : 0;
}

double OvAudioPlayer::heardAt(unsigned frame) const {
    if (pullDropped) return pullAskedAt;
    return pullAskedAt + pullLatency + static_cast<double>(frame) / OV_SAMPLE_RATE;
}

void OvAudioPlayer::dropFrames(unsigned long long frames) {
    pullAskedAt = readClock();
    pullDropped = true;
    while (frames > 0) {
        unsigned chunk = static_cast<unsigned>(std::min<unsigned long long>(frames, kSilentFrames));
        pull(user, scratch.data(), chunk);
        consumed += chunk;
        frames -= chunk;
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
            std::lock_guard<std::recursive_mutex> hold(decoderLock);
            // Asked for when due: the frames before have taken their time.
            pullAskedAt = readClock();
            pullLatency = 0;
            pullDropped = false;
            pull(user, buffer.data(), kSilentFrames);
        }
        consumed += kSilentFrames;
        // Absolute deadlines: time spent rendering never slows the rate down.
        auto due = start + std::chrono::nanoseconds(consumed * 1000000000ull / OV_SAMPLE_RATE);
        std::this_thread::sleep_until(due);
    }
}
