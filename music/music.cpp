#include "music/music_local.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/error.h"
#include "core/timer.h"
#include "storage/storage.h"

namespace {
const char* kModule = "Music";
OvAudioOutput gOutput = OV_AUDIO_DEVICE;
}  // namespace

OvAudioOutput setAudioOutput(OvAudioOutput output) {
    OvAudioOutput old = gOutput;
    gOutput = output;
    return old;
}

IOvMusic* createMusic(IOvStream* stream, const char* name) {
    OvMusic* music = new OvMusic();
    if (!music->open(stream, name)) {
        delete music;
        return nullptr;
    }
    return music;
}

OvMusic::OvMusic() : OvServerObject(OV_ID_MUSIC) {}

OvMusic::~OvMusic() {
    release();
    while (OvMusicSignal* s = signals.getFirst()) delete s;
}

void OvMusic::release() {
    stop();
    ahead.stop();
    playing = false;
    paused = false;
    // The output goes first so that no audio thread touches what follows.
    player.reset();
    seam.reset(nullptr);
    map.reset();
    isModule = false;
    data.clear();
    data.shrink_to_fit();
    mutex.reset();
}

bool OvMusic::open(IOvStream* stream, const char* name) {
    // "file 'data/music.xm'" where the name is known, else "file".
    std::string file = name && *name ? std::string("file '") + name + "'" : std::string("file");
    release();
    mutex = createMutex();
    if (!mutex) {
        getError()->report(kModule, "Unable to create synchronization mutex.");
        return false;
    }
    if (!isDecoderVersionExpected()) {
        getError()->report(kModule, "Mismatched version of FMOD detected during initialization. Proceed at your own risk.");
    }
    if (gOutput != OV_AUDIO_MANUAL) {
        player = std::make_unique<OvAudioPlayer>(pullAudio, this);
        if (!player->open(gOutput == OV_AUDIO_DEVICE)) {
            player.reset();
            // The demo stops after any of these reports: no box offers to go on without music.
            getError()->report(kModule, "Unable to initialize FMOD.");
            return false;
        }
    }
    unsigned size = stream->getSize();
    data.resize(size);
    if (stream->read(data.data(), size) != size) {
        getError()->report(kModule, "Unable to read data from music %s.", file.c_str());
        return false;
    }
    std::unique_ptr<IOvSource> loaded = openSource(data, isModule);
    if (!loaded) {
        getError()->report(kModule, "Unable to load music %s as any known format.", file.c_str());
        return false;
    }
    lockDecoder();
    seam.reset(std::move(loaded));
    unlockDecoder();
    return true;
}

std::unique_ptr<IOvSource> OvMusic::openSource(const std::vector<unsigned char>& bytes, bool& module) {
    std::unique_ptr<IOvSource> loaded = openModuleSource(bytes.data(), bytes.size());
    module = loaded != nullptr;
    if (!loaded) loaded = openStreamSource(bytes.data(), bytes.size());
    return loaded;
}

bool OvMusic::replace(const unsigned char* bytes, size_t size) {
    if (!mutex) return false;
    std::vector<unsigned char> copy(bytes, bytes + size);
    bool module = false;
    std::unique_ptr<IOvSource> loaded = openSource(copy, module);
    if (!loaded) return false;
    stop();
    ahead.stop();
    lockDecoder();
    // The old decoders go before the bytes they may read from.
    seam.reset(std::move(loaded));
    data.swap(copy);
    isModule = module;
    unlockDecoder();
    map.reset();
    return true;
}

void OvMusic::lockDecoder() {
    if (player) player->lock();
}

void OvMusic::unlockDecoder() {
    if (player) player->unlock();
}

void OvMusic::play() {
    stop();
    // The device has had the loading to start in; its bound ends no later than here.
    if (player) player->settle();
    // Marks of the playing that went before are of no use to a fresh start.
    if (mutex && mutex->lock(0)) {
        while (OvMusicSignal* s = signals.getFirst()) delete s;
        mutex->unlock();
    }
    lockDecoder();
    seam.restart();
    playing = true;
    if (player) player->restartTimeLine();
    unlockDecoder();
}

void OvMusic::stop() {
    if (!playing) return;
    lockDecoder();
    playing = false;
    unlockDecoder();
}

void OvMusic::pause() {
    if (paused) return;
    lockDecoder();
    paused = true;
    // Paused, the heard song would never reach a seam: the cue takes over as it resumes.
    seam.dropSeam();
    unlockDecoder();
}

void OvMusic::resume() {
    if (!paused) return;
    if (player) player->settle();
    lockDecoder();
    paused = false;
    if (player) player->restartTimeLine();
    unlockDecoder();
}

float OvMusic::getTime() {
    lockDecoder();
    IOvSource* followed = seam.followedSong();
    unsigned ms = followed ? followed->getTimeMs() : 0;
    unlockDecoder();
    return static_cast<float>(ms) * 0.001f;
}

bool OvMusic::getPosition(int& order, int& pattern, int& row) {
    lockDecoder();
    IOvSource* followed = seam.followedSong();
    bool known = followed && followed->getPosition(order, pattern, row);
    unlockDecoder();
    return known;
}

double OvMusic::getLength() {
    lockDecoder();
    unsigned ms = seam.hasSong() ? seam.heardSong()->getLengthMs() : 0;
    unlockDecoder();
    return ms / 1000.0;
}

bool OvMusic::setTime(float seconds) {
    if (isModule) return false;
    lockDecoder();
    bool moved = seam.hasSong() && seam.followedSong()->setTimeMs(static_cast<unsigned>(seconds * 1000.0f));
    unlockDecoder();
    return moved;
}

void OvMusic::render(float* stereo, unsigned frames) {
    lockDecoder();
    bool cueing = seam.isCueing();
    unlockDecoder();
    unsigned done = 0;
    if (cueing) {
        // The output never touches the cue until it is taken: no lock held while it decodes.
        done = seam.renderCue(stereo, frames, onRenderedZxx, this);
    } else if (!player) {
        produce(stereo, frames, onRenderedZxx);
        return;
    } else {
        lockDecoder();
        // Paused, the output thread gives silence and this thread moves the song on.
        if (playing && paused && seam.hasSong()) done = seam.heardSong()->render(stereo, frames, onRenderedZxx, this);
        unlockDecoder();
    }
    std::memset(stereo + done * 2, 0, (frames - done) * 2 * sizeof(float));
}

void OvMusic::cue(double seamSeconds, unsigned long long frames) {
    if (!mutex) return;
    if (player) player->settle();
    // (The output may free a decoder meanwhile, never take one.)
    lockDecoder();
    bool needsSpare = seam.needsSpare();
    unlockDecoder();
    // Decoded ahead for this very replay: taken as it is (waited for if still under way).
    OvDecodedAhead decoded;
    if (frames > 0 && ahead.holdsSong() && ahead.frames() == frames) {
        decoded = ahead.finish();
        if (decoded.frames != frames && !decoded.ended) {
            lockDecoder();
            seam.giveSpare(std::move(decoded.song));
            unlockDecoder();
            needsSpare = false;
        }
    } else if (ahead.holdsSong() && needsSpare) {
        stopAhead();
        needsSpare = false;
    }
    // Made once, outside the lock: the output plays on meanwhile.
    std::unique_ptr<IOvSource> spare;
    if (!decoded.song && needsSpare) {
        bool module = false;
        spare = openSource(data, module);
        if (!spare) return;
    }
    // Marks heard but not yet delivered belong to the picture the replay replaces.
    if (mutex->lock(0)) {
        while (OvMusicSignal* s = signals.getFirst()) delete s;
        mutex->unlock();
    }
    lockDecoder();
    if (spare) seam.giveSpare(std::move(spare));
    // Stopped or paused, nothing is heard to play on with.
    bool playsOn = player && seamSeconds >= 0 && playing && !paused;
    long long seamFrame = playsOn ? std::llround(seamSeconds * OV_SAMPLE_RATE) : -1;
    if (decoded.song) seam.cue(seamFrame, player != nullptr, std::move(decoded));
    else seam.cue(seamFrame, player != nullptr);
    unlockDecoder();
}

void OvMusic::prepareCue(unsigned long long frames, unsigned block) {
    if (frames == aheadFrames && block == aheadBlock) return;
    stopAhead();
    aheadFrames = frames;
    aheadBlock = block;
    decodeAhead();
}

void OvMusic::stopAhead() {
    std::unique_ptr<IOvSource> song = ahead.stop();
    if (!song) return;
    lockDecoder();
    if (seam.needsSpare()) seam.giveSpare(std::move(song));
    unlockDecoder();
}

void OvMusic::decodeAhead() {
    if (aheadFrames == 0 || ahead.holdsSong()) return;
    lockDecoder();
    std::unique_ptr<IOvSource> song = seam.takeSpare();
    unlockDecoder();
    if (song) ahead.start(std::move(song), aheadFrames, aheadBlock);
}

double OvMusic::takeCue() {
    if (!mutex) return 0;
    lockDecoder();
    seam.take();
    playing = true;
    unsigned long long frames = seam.framesToSeam();
    if (player) player->restartTimeLine();
    unlockDecoder();
    return static_cast<double>(frames) / OV_SAMPLE_RATE;
}

IOvSongMap* OvMusic::getSongMap() {
    if (!map && isModule) map = openSongMap(data.data(), data.size());
    return map.get();
}

void OvMusic::pullAudio(void* user, float* stereo, unsigned frames) {
    static_cast<OvMusic*>(user)->produce(stereo, frames, onHeardZxx);
}

double OvMusic::getOutputLatency() { return player ? player->outputLatency() : 0.0; }

void OvMusic::produce(float* stereo, unsigned frames, IOvSource::MarkSink sink) {
    unsigned done = 0;
    if (playing && !paused) done = seam.produce(stereo, frames, sink, this);
    std::memset(stereo + done * 2, 0, (frames - done) * 2 * sizeof(float));
}

void OvMusic::onHeardZxx(void* user, unsigned char parameter, unsigned frame) {
    OvMusic* music = static_cast<OvMusic*>(user);
    music->record(parameter, music->player->heardAt(frame));
}

void OvMusic::onRenderedZxx(void* user, unsigned char parameter, unsigned) {
    static_cast<OvMusic*>(user)->record(parameter, OvMusicSignal::kDueAtOnce);
}

void OvMusic::record(unsigned char parameter, double heardAt) {
    if (!mutex->lock(0)) return;
    signals.insertLast(new OvMusicSignal(parameter, heardAt));
    mutex->unlock();
}

bool OvMusic::receive(IOvMessage* message) {
    if (message->getId() == OV_MSG_UPDATE && player) player->recoverIfLost();
    // The decoder a cue freed (the heard song it took over from) is decoded ahead.
    if (message->getId() == OV_MSG_UPDATE) decodeAhead();
    if (message->getId() == OV_MSG_UPDATE && mutex) {
        // The marks whose sound is heard by now, oldest first; the rest wait.
        OvList<OvMusicSignal> taken;
        const double due = readClock();
        if (mutex->lock(0)) {
            while (OvMusicSignal* s = signals.getFirst()) {
                if (s->heardAt > due) break;
                taken.insertFirst(s);
            }
            mutex->unlock();
        }
        while (OvMusicSignal* s = taken.getFirst()) {
            unsigned char value = s->value;
            delete s;
            sendData(OV_MSG_SIGNAL, OV_TARGET_ALL, &value, 1);
        }
    }
    return OvServerObject::receive(message);
}
