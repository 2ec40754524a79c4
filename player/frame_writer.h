// Writes the capture's frames as PNG files on a few worker threads, so that the
// compression of one frame overlaps the drawing of the next. The queue is small:
// add() waits while it is full, so at most a few pictures are held at once.
//
// Owns its threads and the queued pictures. Leaves to its caller: naming the
// files, removing them when the run is given up (files() lists them).
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FrameWriter {
public:
    // workers threads (at least 1), at most queueLimit pictures waiting.
    FrameWriter(unsigned workers, unsigned queueLimit);
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;
    // Drops what is still waiting and joins the threads.
    ~FrameWriter();

    // Queues an RGB picture, rows bottom first (as GL reads them), to be written
    // to path. False, with nothing queued, once a write has failed.
    bool add(const std::string& path, unsigned width, unsigned height, std::vector<unsigned char> rgb);
    // A buffer of size bytes for the next picture: one already written when there
    // is one (neither allocated nor cleared again), its old bytes still in it.
    std::vector<unsigned char> spareBuffer(size_t size);
    // Waits until every queued picture is written. False when one failed.
    bool finish();
    // Drops the pictures not yet begun and waits for those being written.
    void abandon();
    // The first failure: the file and the reason; "" while none.
    std::string failedFile() const;
    int failedError() const;
    // Every file queued so far, written or not.
    const std::vector<std::string>& files() const { return queued; }

private:
    struct Job {
        std::string path;
        unsigned width, height;
        std::vector<unsigned char> rgb;
    };
    void work();

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    std::vector<std::vector<unsigned char>> spares;  // pictures written, their buffers kept
    unsigned limit;
    unsigned busy = 0;
    bool stopping = false;
    std::string failure;
    int failureError = 0;
    std::vector<std::string> queued;  // touched by the caller's thread only
    std::vector<std::thread> threads;
};
