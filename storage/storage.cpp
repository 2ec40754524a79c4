/*
 * Installs one storage object for the whole program and implements its file streams and memory
 * blocks on the C run time. The three ways to open a file differ only in mode and message and meet
 * in one helper, which enters each new stream in the storage's list. A caller normally deletes its
 * stream; those still listed when the storage goes are reported and closed. That report needs the
 * error reporter, so the storage must be destroyed first. Each stream remembers the direction of
 * its last transfer, and whatever moves the file position resets it.
 */
#include "storage/storage_local.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/error.h"
#include "core/file_system.h"
#include "core/holder.h"

namespace {
OvHolder<IOvStorage> gStorage;
const char* kModule = "Storage";
}  // namespace

IOvStorage* getStorage() { return gStorage.get(); }

bool createStorage(const char* archivePath) {
    if (gStorage) return true;
    if (archivePath) {
        delete new OvZipStorage();
        return false;
    }
    gStorage = new OvRootStorage();
    return true;
}

void destroyStorage() { gStorage.reset(); }

void OvByteBuffer::free() {
    std::free(data);
    data = nullptr;
    size = 0;
}

OvRootStorage::~OvRootStorage() {
    // Runs before the list itself is destroyed. A caller still holding one of these streams is
    // left with a dangling pointer.
    if (streams.getCount() != 0) {
        getError()->report(kModule, "File stream resource leak detected.");
        streams.destroyAll();
    }
}

bool OvRootStorage::createFolder(const char* path) {
    if (!makeFolder(path)) {
        getError()->log(kModule, "Unable to create folder '%s'.", path);
        return false;
    }
    return true;
}

bool OvRootStorage::destroyFolder(const char* path) {
    if (!removeFolder(path)) {
        getError()->log(kModule, "Unable to destroy folder '%s'.", path);
        return false;
    }
    return true;
}

// The failure format must take three strings: the path, a line break and the system's error text.
IOvStream* OvRootStorage::open(const char* path, const char* mode, const char* failure) {
    // The leading colons reach the free function; without them the name would resolve to this
    // class's own openFile.
    FILE* file = ::openFile(path, mode);
    if (!file) {
        getError()->log(kModule, failure, path, "\r\n", std::strerror(errno));
        return nullptr;
    }
    OvFileStream* stream = new OvFileStream(file, path);
    streams.insertLast(stream);
    return stream;
}

IOvStream* OvRootStorage::createFile(const char* path) {
    return open(path, "wb+", "Unable to create file '%s'.%s%s");
}

IOvStream* OvRootStorage::openFile(const char* path) {
    return open(path, "rb+", "Unable to open file '%s'.%s%s");
}

IOvStream* OvRootStorage::readFile(const char* path) {
    return open(path, "rb", "Unable to open file '%s'.%s%s");
}

// An empty file is a success that leaves data null and size 0, so callers must test the result and
// not the pointer. A read that falls short of the measured size counts as a failure.
bool OvRootStorage::loadFile(const char* path, OvByteBuffer& buffer) {
    buffer.free();
    IOvStream* stream = readFile(path);
    if (!stream) return false;
    unsigned size = stream->getSize();
    if (size != 0) {
        buffer.data = static_cast<unsigned char*>(std::malloc(size));
        buffer.size = size;
    }
    if (buffer.size != 0 && stream->read(buffer.data, buffer.size) != buffer.size) {
        // Logged before the cleanup, because freeing and closing may change errno.
        getError()->log(kModule, "Unable to cache data from file '%s'.%s%s", path, "\r\n", std::strerror(errno));
        buffer.free();
        delete stream;
        return false;
    }
    delete stream;
    return true;
}

bool OvRootStorage::destroyFile(const char* path) {
    if (!removeFile(path)) {
        getError()->log(kModule, "Unable to destroy file '%s'.%s%s", path, "\r\n", std::strerror(errno));
        return false;
    }
    return true;
}

OvFileStream::OvFileStream(FILE* file_, const char* path_) : file(file_), path(path_) {}

OvFileStream::~OvFileStream() {
    if (file) std::fclose(file);
}

// The direction starts as NONE, which matches neither transfer, so the first read or write also
// seeks.
void OvFileStream::positionFor(Direction next) {
    // A zero seek at every transfer would be equivalent but drops the C run
    // time's buffer each time; small reads (the 3DS reader makes many) would then
    // each cost a system call.
    if (last != next || std::feof(file)) std::fseek(file, 0, SEEK_CUR);
    last = next;
}

unsigned OvFileStream::read(void* buffer, unsigned size) {
    positionFor(READING);
    size_t n = std::fread(buffer, 1, size, file);
    // Seeking does not clear the error indicator, so once it is set later reads and writes on this
    // stream return 0 too.
    if (std::ferror(file)) {
        getError()->log(kModule, "Unable to read %u bytes from file '%s'.%s%s", size, path.getText(), "\r\n",
                        std::strerror(errno));
        return 0;
    }
    return static_cast<unsigned>(n);
}

unsigned OvFileStream::write(const void* buffer, unsigned size) {
    positionFor(WRITING);
    size_t n = std::fwrite(buffer, 1, size, file);
    if (std::ferror(file)) {
        getError()->log(kModule, "Unable to write %u bytes to file '%s'.%s%s", size, path.getText(), "\r\n",
                        std::strerror(errno));
        return 0;
    }
    return static_cast<unsigned>(n);
}

bool OvFileStream::isEndOfFile() { return std::feof(file) != 0; }

// Measures by seeking to the end and back. If the old position can't be told, the stream is left
// at the start. The seeks also clear the end-of-file indicator, so isEndOfFile is false
// afterwards.
unsigned OvFileStream::getSize() {
    long here = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    long end = std::ftell(file);
    std::fseek(file, here < 0 ? 0 : here, SEEK_SET);
    last = NONE;
    return end < 0 ? 0 : static_cast<unsigned>(end);
}

unsigned OvFileStream::getPosition() {
    long here = std::ftell(file);
    if (here < 0) {
        getError()->log(kModule, "Unable to retrieve position for file '%s'.%s%s", path.getText(), "\r\n",
                        std::strerror(errno));
        return 0;
    }
    return static_cast<unsigned>(here);
}

bool OvFileStream::setPosition(unsigned offset) {
    // Reset before the seek, so that even after a failed one the next transfer repositions the
    // file.
    last = NONE;
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
        getError()->log(kModule, "Unable to set position to %u in file '%s'.%s%s", offset, path.getText(), "\r\n",
                        std::strerror(errno));
        return false;
    }
    return true;
}

IOvStaticBlock* createStaticBlock(unsigned size) { return new OvStaticBlock(size); }

OvStaticBlock::OvStaticBlock(unsigned size_)
    : data(static_cast<unsigned char*>(std::malloc(size_ ? size_ : 1))), size(size_) {}

OvStaticBlock::~OvStaticBlock() {
    if (!external) std::free(data);
}

// The count is bookkeeping only: a second lock is not refused and returns the same pointer.
void* OvStaticBlock::lock() {
    ++locks;
    return data;
}

unsigned OvStaticBlock::unlock() {
    // The count is unsigned, so taking 1 from 0 would wrap to its largest value.
    if (locks != 0) --locks;
    return locks;
}
