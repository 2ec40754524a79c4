// Owning pointer: deletes the held object through its virtual destructor when
// reset, reassigned or destroyed.
#pragma once

template <class T> class OvHolder {
public:
    OvHolder() = default;
    explicit OvHolder(T* object) : held(object) {}
    OvHolder(const OvHolder&) = delete;
    OvHolder& operator=(const OvHolder&) = delete;
    ~OvHolder() { reset(); }

    OvHolder& operator=(T* object) {
        if (object != held) {
            reset();
            held = object;
        }
        return *this;
    }
    void reset() {
        T* old = held;
        held = nullptr;
        delete old;
    }
    // Gives up ownership without deleting.
    T* release() {
        T* old = held;
        held = nullptr;
        return old;
    }
    T* get() const { return held; }
    T* operator->() const { return held; }
    T& operator*() const { return *held; }
    explicit operator bool() const { return held != nullptr; }

private:
    T* held = nullptr;
};
