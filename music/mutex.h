// A recursive mutex with a timed lock: the owning thread may lock it again, and
// each lock needs its own unlock.
#pragma once

class IOvMutex {
public:
    virtual ~IOvMutex() = default;
    // Waits at most timeoutSeconds (truncated to milliseconds); 0 waits without limit.
    virtual bool lock(float timeoutSeconds) = 0;
    // False when the calling thread does not hold the mutex.
    virtual bool unlock() = 0;
};

// Null when the mutex cannot be made.
IOvMutex* createMutex();
