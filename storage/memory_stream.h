// A read-only stream over bytes in memory that someone else owns: a file read
// whole off the main thread, or a fuzz target's input. Any thread.
#pragma once

#include <algorithm>
#include <cstring>

#include "storage/storage.h"

class OvMemoryStream : public IOvStream {
public:
    OvMemoryStream(const unsigned char* data_, size_t size_) : data(data_), size(static_cast<unsigned>(size_)) {}
    unsigned read(void* buffer, unsigned n) override {
        end = false;
        unsigned take = position < size ? std::min(n, size - position) : 0;
        // An empty file's bytes may be no bytes at all (a null pointer).
        if (take > 0) std::memcpy(buffer, data + position, take);
        position += take;
        if (take < n) end = true;
        return take;
    }
    unsigned write(const void*, unsigned) override { return 0; }
    bool isEndOfFile() override { return end; }
    bool canRead() override { return true; }
    bool canWrite() override { return false; }
    unsigned getSize() override { return size; }
    unsigned getPosition() override { return position; }
    bool setPosition(unsigned offset) override {
        end = false;
        position = offset;
        return true;
    }

private:
    const unsigned char* data;
    unsigned size;
    unsigned position = 0;
    bool end = false;
};
