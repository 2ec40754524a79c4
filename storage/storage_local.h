// Implementations of the storage; only storage/ and its tests include this.
#pragma once

#include <cstdio>

#include "core/list.h"
#include "core/string.h"
#include "storage/storage.h"

class OvFileStream : public IOvStream, public OvListItem<OvFileStream> {
public:
    // Takes ownership of file.
    OvFileStream(FILE* file, const char* path);
    ~OvFileStream() override;
    unsigned read(void* buffer, unsigned size) override;
    unsigned write(const void* buffer, unsigned size) override;
    bool isEndOfFile() override;
    bool canRead() override { return true; }
    bool canWrite() override { return true; }
    unsigned getSize() override;
    unsigned getPosition() override;
    bool setPosition(unsigned offset) override;

private:
    enum Direction { NONE, READING, WRITING };
    // The positioning call update mode needs between reads and writes; also
    // made while the end-of-file indicator is set, which it clears.
    void positionFor(Direction next);

    FILE* file;
    OvString path;
    Direction last = NONE;
};

class OvRootStorage : public IOvStorage {
public:
    ~OvRootStorage() override;
    bool createFolder(const char* path) override;
    bool destroyFolder(const char* path) override;
    IOvStream* createFile(const char* path) override;
    IOvStream* openFile(const char* path) override;
    IOvStream* readFile(const char* path) override;
    bool loadFile(const char* path, OvByteBuffer& buffer) override;
    bool destroyFile(const char* path) override;

private:
    IOvStream* open(const char* path, const char* mode, const char* failure);
    OvList<OvFileStream> streams;
};

// The archive storage: every operation fails without a word.
class OvZipStorage : public IOvStorage {
public:
    bool createFolder(const char*) override { return false; }
    bool destroyFolder(const char*) override { return false; }
    IOvStream* createFile(const char*) override { return nullptr; }
    IOvStream* openFile(const char*) override { return nullptr; }
    IOvStream* readFile(const char*) override { return nullptr; }
    bool loadFile(const char*, OvByteBuffer&) override { return false; }
    bool destroyFile(const char*) override { return false; }
};

class OvStaticBlock : public IOvStaticBlock {
public:
    explicit OvStaticBlock(unsigned size);
    ~OvStaticBlock() override;
    void* lock() override;
    unsigned unlock() override;
    unsigned getSize() override { return size; }

private:
    bool external = false;
    unsigned char* data;
    unsigned size;
    unsigned locks = 0;
};
