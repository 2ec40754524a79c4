// The storage through which every data file is opened, the byte streams it hands
// out, and fixed-size memory blocks. Paths go to the C run time unchanged
// (relative to the working folder). Failures are logged under "Storage" and turned
// into false, null or 0; the caller decides what they mean. Main thread only.
#pragma once

class IOvStream {
public:
    virtual ~IOvStream() = default;
    // Up to size bytes at the position; fewer at the end is no error. 0 and a log
    // line when the stream's error indicator is set.
    virtual unsigned read(void* buffer, unsigned size) = 0;
    virtual unsigned write(const void* buffer, unsigned size) = 0;
    // Set by a read that reached the end; cleared by the next transfer or seek.
    virtual bool isEndOfFile() = 0;
    virtual bool canRead() = 0;
    virtual bool canWrite() = 0;
    // The length in bytes; the position does not change.
    virtual unsigned getSize() = 0;
    virtual unsigned getPosition() = 0;
    // Moving past the end is allowed.
    virtual bool setPosition(unsigned offset) = 0;
};

// Owned heap bytes filled by loadFile; size is 0 exactly when data is null.
struct OvByteBuffer {
    unsigned char* data = nullptr;
    unsigned size = 0;

    OvByteBuffer() = default;
    OvByteBuffer(const OvByteBuffer&) = delete;
    OvByteBuffer& operator=(const OvByteBuffer&) = delete;
    ~OvByteBuffer() { free(); }
    void free();
};

class IOvStorage {
public:
    virtual ~IOvStorage() = default;
    // One folder; its parent must exist.
    virtual bool createFolder(const char* path) = 0;
    // One empty folder.
    virtual bool destroyFolder(const char* path) = 0;
    // Creates or empties a file, open for reading and writing. The caller owns the
    // stream.
    virtual IOvStream* createFile(const char* path) = 0;
    // Opens an existing file for reading and writing; a file the process may not
    // write fails too. The caller owns the stream.
    virtual IOvStream* openFile(const char* path) = 0;
    // Opens an existing file for reading only, so read-only data (another user's
    // folder, an installed copy) loads. The caller owns the stream.
    virtual IOvStream* readFile(const char* path) = 0;
    // Reads a whole file; false always leaves the buffer empty.
    virtual bool loadFile(const char* path, OvByteBuffer& buffer) = 0;
    virtual bool destroyFile(const char* path) = 0;
};

class IOvStaticBlock {
public:
    virtual ~IOvStaticBlock() = default;
    // Counts a lock and returns the bytes; the pointer lives as long as the block.
    virtual void* lock() = 0;
    // Uncounts a lock unless the count is 0; returns the count afterwards.
    virtual unsigned unlock() = 0;
    virtual unsigned getSize() = 0;
};

// The storage singleton, null before createStorage and after destroyStorage.
IOvStorage* getStorage();
// An archive path always fails (no archive storage is available) and installs
// nothing; null installs the storage over the plain file system. True when a
// storage exists already.
bool createStorage(const char* archivePath);
// Reports streams still open as a leak, closes them and deletes the storage.
void destroyStorage();

// size bytes, not cleared, lock count 0.
IOvStaticBlock* createStaticBlock(unsigned size);
