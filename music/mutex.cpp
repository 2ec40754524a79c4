#include "music/mutex.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <mutex>
#include <new>

namespace {
class OvMutex : public IOvMutex {
public:
    bool lock(float timeoutSeconds) override {
        long ms = static_cast<long>(timeoutSeconds * 1000.0f);
        if (ms == 0) {
            handle.lock();
        } else if (!handle.try_lock_for(std::chrono::milliseconds(ms))) {
            return false;
        }
        owner = std::this_thread::get_id();
        ++depth;
        return true;
    }
    // False, and nothing done, for a thread that does not hold the mutex
    // (releasing another thread's lock would be undefined).
    bool unlock() override {
        if (owner != std::this_thread::get_id() || depth == 0) return false;
        if (--depth == 0) owner = std::thread::id();
        handle.unlock();
        return true;
    }

private:
    std::recursive_timed_mutex handle;
    std::atomic<std::thread::id> owner{};
    unsigned depth = 0;  // only the owner touches it
};
}  // namespace

IOvMutex* createMutex() { return new (std::nothrow) OvMutex(); }
