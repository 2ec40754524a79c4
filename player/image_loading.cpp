#include "player/image_loading.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/interrupt.h"
#include "display/display.h"
#include "display/image_decode.h"
#include "system/system.h"

namespace {
bool isPowerOfTwo(unsigned value) { return value != 0 && (value & (value - 1)) == 0; }

// The smallest power of two at or above pixels, and at most limit (a power of two).
unsigned powerOfTwoFor(double pixels, unsigned limit) {
    unsigned size = 1;
    while (size < limit && size < pixels) size <<= 1;
    return size;
}

// One image on its way: the surface a worker made for it, or nothing (the file
// is then loaded again on the main thread, which reports what is wrong).
struct Job {
    std::string path;
    const OvImageSet* set;
    std::unique_ptr<IOvSurface> surface;
    OvTextureSize file{0, 0};  // the file's own size, once decoded
    bool done = false;
    unsigned long long bytes = 0;
};

// A decoded image shrunk to the size the screen needs (the decoded one is
// taken, and given back as it is where it cannot be shrunk: components wider
// than a byte); file is set to its own size.
IOvSurface* fitToScreen(IOvSurface* decoded, const OvImageSet& set, unsigned screenWidth, unsigned screenHeight,
                        OvTextureSize& file) {
    file = {decoded->getWidth(), decoded->getHeight()};
    OvTextureSize size = ovImageTextureSize(set, file.width, file.height, screenWidth, screenHeight);
    if (size.width == file.width && size.height == file.height) return decoded;
    IOvSurface* shrunk = shrinkSurface(decoded, size.width, size.height);
    if (!shrunk) return decoded;
    delete decoded;
    return shrunk;
}

// The workers and what they share. Jobs are taken in order, at most a few ahead
// of the texture the main thread makes, so that decoded images do not pile up.
class Workers {
public:
    Workers(std::vector<Job>& jobs_, unsigned count, unsigned screenWidth_, unsigned screenHeight_)
        : jobs(jobs_), screenWidth(screenWidth_), screenHeight(screenHeight_), ahead(count * 2) {
        for (unsigned i = 0; i < count; ++i) threads.emplace_back(&Workers::work, this);
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        changed.notify_all();
        for (std::thread& t : threads) t.join();
    }
    // Waits up to a while for job i; true when it is done.
    bool waitFor(size_t i, std::chrono::milliseconds most) {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, most, [&] { return jobs[i].done; });
    }
    // The main thread has made job i's texture: one more may be taken.
    void used(size_t i) {
        {
            std::lock_guard<std::mutex> hold(lock);
            jobs[i].surface.reset();
            usedUpTo = i + 1;
        }
        changed.notify_all();
    }

private:
    void work() {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            changed.wait(hold, [&] { return stopping || (next < jobs.size() && next < usedUpTo + ahead); });
            if (stopping) return;
            size_t i = next++;
            hold.unlock();
            OvTextureSize file{0, 0};
            IOvSurface* decoded = decodePngFile(jobs[i].path.c_str());
            IOvSurface* surface = decoded ? fitToScreen(decoded, *jobs[i].set, screenWidth, screenHeight, file) : nullptr;
            hold.lock();
            jobs[i].surface.reset(surface);
            jobs[i].file = file;
            jobs[i].done = true;
            changed.notify_all();
        }
    }

    std::vector<Job>& jobs;
    const unsigned screenWidth, screenHeight;
    const size_t ahead;
    std::mutex lock;
    std::condition_variable changed;
    size_t next = 0, usedUpTo = 0;
    bool stopping = false;
    std::vector<std::thread> threads;
};

// The texture of an image a worker could not make ready, made the way a single
// load makes it: the file's faults reported.
IOvSurface* loadReported(Job& job, unsigned screenWidth, unsigned screenHeight) {
    IOvSurface* surface = getSystem()->getDisplay()->loadSurface(job.path.c_str());
    return surface ? fitToScreen(surface, *job.set, screenWidth, screenHeight, job.file) : nullptr;
}
}  // namespace

OvTextureSize ovImageTextureSize(const OvImageSet& set, unsigned fileWidth, unsigned fileHeight,
                                 unsigned screenWidth, unsigned screenHeight) {
    if (set.screenAcross <= 0 || set.screenUp <= 0 || !isPowerOfTwo(fileWidth) || !isPowerOfTwo(fileHeight)) {
        return {fileWidth, fileHeight};
    }
    return {powerOfTwoFor(static_cast<double>(set.screenAcross) * screenWidth, fileWidth),
            powerOfTwoFor(static_cast<double>(set.screenUp) * screenHeight, fileHeight)};
}

unsigned ovImageTextureFlags(const OvImageSet& set, OvTextureSize size, unsigned fileWidth, unsigned fileHeight,
                             unsigned screenWidth, unsigned screenHeight) {
    bool shrunk = size.width < fileWidth || size.height < fileHeight;
    if (!shrunk || set.nearest || set.screenAcross <= 0 || set.screenUp <= 0) return set.flags;
    double across = size.width / (static_cast<double>(set.screenAcross) * screenWidth);
    double up = size.height / (static_cast<double>(set.screenUp) * screenHeight);
    return std::max(across, up) > 1.5 ? set.flags | OV_TEXTURE_MIPMAPS : set.flags;
}

unsigned long long ovFileBytes(const std::string& path) {
    std::error_code unreadable;
    auto size = std::filesystem::file_size(path, unreadable);
    return unreadable ? 0 : size;
}

unsigned long long ovImageBytes(const std::vector<OvImageSet>& sets) {
    unsigned long long bytes = 0;
    for (const OvImageSet& set : sets) {
        for (unsigned i = 0; i < set.count; ++i) bytes += ovFileBytes(set.path(i));
    }
    return bytes;
}

bool ovLoadImages(const std::vector<OvImageSet>& sets, unsigned screenWidth, unsigned screenHeight,
                  const OvLoadProgress& progress, unsigned workers) {
    std::vector<Job> jobs;
    for (const OvImageSet& set : sets) {
        for (unsigned i = 0; i < set.count; ++i) {
            Job job;
            job.path = set.path(i);
            job.set = &set;
            job.bytes = ovFileBytes(job.path);
            jobs.push_back(std::move(job));
        }
    }
    if (jobs.empty()) return true;
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    workers = std::min<unsigned>(workers, static_cast<unsigned>(jobs.size()));
    IOvDisplay* display = getSystem()->getDisplay();
    unsigned long long done = 0;
    Workers pool(jobs, workers, screenWidth, screenHeight);
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Ctrl-C while the images load ends it here: the run will not start anyway.
        while (!pool.waitFor(i, std::chrono::milliseconds(40))) {
            if (isInterrupted() || (progress && !progress(done))) return false;
        }
        if (isInterrupted()) return false;
        Job& job = jobs[i];
        IOvSurface* surface = job.surface.release();
        if (!surface) surface = loadReported(job, screenWidth, screenHeight);
        if (!surface) return false;
        OvTextureSize size{surface->getWidth(), surface->getHeight()};
        unsigned flags =
            ovImageTextureFlags(*job.set, size, job.file.width, job.file.height, screenWidth, screenHeight);
        IOvTexture* texture = display->createTexture(surface, GL_RGBA, flags, job.path.c_str());
        delete surface;
        pool.used(i);
        if (!texture) return false;
        if (job.set->nearest) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        }
        done += job.bytes;
        if (progress && !progress(done)) return false;
    }
    return true;
}
