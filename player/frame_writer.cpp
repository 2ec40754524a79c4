// FrameWriter: a small pool of threads that compress queued frames into PNG files.
#include "player/frame_writer.h"

#include <cerrno>

#include "pngwrite/png_write.h"

namespace {
// zlib's fastest level, every row filtered as the difference from the row above:
// the demo's frames in about a third of the time of libpng's own choice of filter
// per row (which tries all five), the files about the same size.
const int kCompression = 1;
}  // namespace

FrameWriter::FrameWriter(unsigned workers, unsigned queueLimit) : limit(queueLimit ? queueLimit : 1) {
    for (unsigned i = 0; i < (workers ? workers : 1); ++i) threads.emplace_back(&FrameWriter::work, this);
}

FrameWriter::~FrameWriter() {
    abandon();
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread& t : threads) t.join();
}

bool FrameWriter::add(const std::string& path, unsigned width, unsigned height, std::vector<unsigned char> rgb) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return jobs.size() < limit || !failure.empty(); });
    if (!failure.empty()) return false;
    jobs.push_back(Job{path, width, height, std::move(rgb)});
    queued.push_back(path);
    changed.notify_all();
    return true;
}

std::vector<unsigned char> FrameWriter::spareBuffer(size_t size) {
    std::vector<unsigned char> buffer;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!spares.empty()) {
            buffer = std::move(spares.back());
            spares.pop_back();
        }
    }
    buffer.resize(size);
    return buffer;
}

bool FrameWriter::finish() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return (jobs.empty() && busy == 0) || !failure.empty(); });
    // After a failure the rest is not worth writing.
    jobs.clear();
    changed.wait(lock, [this] { return busy == 0; });
    return failure.empty();
}

void FrameWriter::abandon() {
    std::unique_lock<std::mutex> lock(mutex);
    jobs.clear();
    changed.notify_all();
    changed.wait(lock, [this] { return busy == 0; });
}

std::string FrameWriter::failedFile() const {
    std::lock_guard<std::mutex> lock(mutex);
    return failure;
}

int FrameWriter::failedError() const {
    std::lock_guard<std::mutex> lock(mutex);
    return failureError;
}

void FrameWriter::work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        ++busy;
        changed.notify_all();
        lock.unlock();
        PngImage image;
        image.width = job.width;
        image.height = job.height;
        image.colorType = 2;  // RGB
        image.rows = job.rgb.data();
        image.bottomUp = true;
        image.compression = kCompression;
        image.upFilterOnly = true;
        errno = 0;
        bool ok = writePngFile(job.path, image);
        int error = errno ? errno : EIO;
        lock.lock();
        if (spares.size() < limit) spares.push_back(std::move(job.rgb));
        --busy;
        if (!ok && failure.empty()) {
            failure = job.path;
            failureError = error;
        }
        changed.notify_all();
    }
}
