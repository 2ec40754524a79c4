// A recursive mutex with a timed lock: the owning thread may lock it again, and
// each lock needs its own unlock.
#pragma once

class IOvMutex {
public:
    virtual ~IOvMutex() = default;
    // Waits at most timeoutSeconds (truncated to milliseconds); 0 waits without limit.
    virtual bool lock(float timeoutSeconds) = 0;
    virtual bool unlock() = 0;
};

// Null when the mutex cannot be made.
IOvMutex* createMutex();
