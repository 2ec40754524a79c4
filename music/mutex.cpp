#include "music/mutex.h"

#include <chrono>
#include <mutex>
#include <new>

namespace {
class OvMutex : public IOvMutex {
public:
    bool lock(float timeoutSeconds) override {
        long ms = static_cast<long>(timeoutSeconds * 1000.0f);
        if (ms == 0) {
            handle.lock();
            return true;
        }
        return handle.try_lock_for(std::chrono::milliseconds(ms));
    }
    bool unlock() override {
        handle.unlock();
        return true;
    }

private:
    std::recursive_timed_mutex handle;
};
}  // namespace

IOvMutex* createMutex() { return new (std::nothrow) OvMutex(); }
