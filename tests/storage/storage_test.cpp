/*
 * Runs the storage and its streams on real files and compares the results with the bytes left on
 * disk and the exact log text. The fixture makes the storage before each of its tests and destroys
 * it afterwards, with the error capture already in place so that reports land in a log the test
 * can read. Streams are deleted before their files are read back, because written bytes may still
 * be buffered until then. The static block test at the end needs no storage and stands outside the
 * fixture.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/error.h"
#include "storage/storage.h"
#include "tests/support/test_support.h"

namespace {
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(createStorage(nullptr)); }
    // Also runs after a test that destroyed the storage itself, so destroyStorage has to accept
    // that none is left.
    void TearDown() override { destroyStorage(); }
    IOvStorage* storage() { return getStorage(); }
    ErrorCapture errors;
    TempDir dir;
};

// Runs f with the effective user "nobody" when the test runs as root, so that
// file permissions apply as they do to a normal user.
template <class F> void asUnprivileged(F f) {
    // Root passes permission checks whatever the mode bits say. Only the effective user is
    // changed, so the process keeps the right to switch back.
    bool root = geteuid() == 0;
    if (root) {
        // A failed ASSERT returns from this helper, not from the test: f is then not run and the
        // caller goes on.
        ASSERT_EQ(seteuid(65534), 0);
    }
    f();
    if (root) {
        // Without this the rest of the process, including the removal of temporary folders, would
        // run as the other user.
        ASSERT_EQ(seteuid(0), 0);
    }
}
}  // namespace

TEST_F(StorageTest, ArchiveStorageIsNeverAvailable) {
    // The storage made by SetUp has to go first, since createStorage keeps one that already
    // exists, as the second call with nullptr below shows.
    destroyStorage();
    EXPECT_FALSE(createStorage("data.zip"));
    EXPECT_EQ(getStorage(), nullptr);
    ASSERT_TRUE(createStorage(nullptr));
    IOvStorage* first = getStorage();
    EXPECT_TRUE(createStorage(nullptr));
    EXPECT_EQ(getStorage(), first);
    EXPECT_EQ(errors.logText(), "");
}

TEST_F(StorageTest, ReadOnlyFileFailsOpenWithTheLoggedText) {
    dir.write("ro.bin", "data");
    // Lets the other user pass through the folder. Otherwise the open could be refused there, with
    // the same "Permission denied", and say nothing about the file's own mode.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // Everyone may read the file, so the refusal shows that openFile asks for write access too.
    ASSERT_EQ(chmod(dir.file("ro.bin").c_str(), 0444), 0);
    IOvStream* stream = nullptr;
    asUnprivileged([&] { stream = storage()->openFile(dir.file("ro.bin").c_str()); });
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(errors.logText(),
              "Module: Storage\r\nUnable to open file '" + dir.file("ro.bin") + "'.\r\nPermission denied\r\n");
    EXPECT_TRUE(errors.boxes().empty());
}

TEST_F(StorageTest, ReadPastTheEndThenReadAfterWrite) {
    dir.write("f.bin", "0123456789abcdefghij");
    IOvStream* s = storage()->openFile(dir.file("f.bin").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->canRead() && s->canWrite());
    ASSERT_TRUE(s->setPosition(10));
    EXPECT_EQ(s->getSize(), 20u);
    EXPECT_EQ(s->getPosition(), 10u);
    char buffer[100];
    // 20 bytes from position 10 leave 10, so a request for 100 gives a short count. The next read
    // gives 0, and neither is logged as an error.
    EXPECT_EQ(s->read(buffer, 100), 10u);
    EXPECT_TRUE(s->isEndOfFile());
    EXPECT_EQ(s->read(buffer, 100), 0u);
    EXPECT_EQ(errors.logText(), "");

    ASSERT_TRUE(s->setPosition(2));
    EXPECT_FALSE(s->isEndOfFile());
    // Writing straight after setPosition(2) ends at 4, and the read that follows continues there
    // with "456". C's stdio requires a flush or a seek between a write and a read; here the caller
    // makes neither.
    EXPECT_EQ(s->write("XY", 2), 2u);
    EXPECT_EQ(s->read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "456");
    delete s;
    EXPECT_EQ(dir.read("f.bin"), "01XY456789abcdefghij");
}

TEST_F(StorageTest, CreateFileEmptiesAnExistingFile) {
    dir.write("old.bin", "previous contents");
    IOvStream* s = storage()->createFile(dir.file("old.bin").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getSize(), 0u);
    delete s;
    EXPECT_EQ(dir.read("old.bin"), "");
    // createFile does not make missing parent folders.
    EXPECT_EQ(storage()->createFile(dir.file("no/such/folder.bin").c_str()), nullptr);
    EXPECT_NE(errors.logText().find("Unable to create file '"), std::string::npos);
}

TEST_F(StorageTest, LoadFileOfEmptyMissingAndRealFiles) {
    dir.write("empty.bin", "");
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a".
    dir.write("full.bin", std::string("a\0b", 3));
    OvByteBuffer buffer;
    // An empty file is a success with null data, so only the return value tells it from a failed
    // load.
    EXPECT_TRUE(storage()->loadFile(dir.file("empty.bin").c_str(), buffer));
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.size, 0u);
    EXPECT_TRUE(storage()->loadFile(dir.file("full.bin").c_str(), buffer));
    ASSERT_EQ(buffer.size, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data), 3), std::string("a\0b", 3));
    // The buffer still holds the 3 bytes of full.bin here; a failed load has to clear it rather
    // than leave the old contents.
    EXPECT_FALSE(storage()->loadFile(dir.file("missing.bin").c_str(), buffer));
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.size, 0u);
    EXPECT_EQ(errors.logText(), "Module: Storage\r\nUnable to open file '" + dir.file("missing.bin") +
                                    "'.\r\nNo such file or directory\r\n");
}

TEST_F(StorageTest, FoldersAndFileRemoval) {
    std::string folder = dir.file("sub");
    // A folder can be made once and only under an existing parent: "a/b" fails because "a" is
    // missing. Removal needs an empty folder, so "sub" goes only after its file x.
    EXPECT_TRUE(storage()->createFolder(folder.c_str()));
    EXPECT_FALSE(storage()->createFolder(folder.c_str()));
    EXPECT_FALSE(storage()->createFolder(dir.file("a/b").c_str()));
    dir.write("sub/x", "1");
    EXPECT_FALSE(storage()->destroyFolder(folder.c_str()));
    EXPECT_TRUE(storage()->destroyFile((folder + "/x").c_str()));
    EXPECT_FALSE(storage()->destroyFile((folder + "/x").c_str()));
    EXPECT_TRUE(storage()->destroyFolder(folder.c_str()));
    // Four calls above add records, so each text is searched for instead of comparing the whole
    // log.
    std::string log = errors.logText();
    EXPECT_NE(log.find("Unable to create folder '" + folder + "'.\r\n"), std::string::npos);
    EXPECT_NE(log.find("Unable to destroy folder '" + folder + "'.\r\n"), std::string::npos);
    EXPECT_NE(log.find("Unable to destroy file '" + folder + "/x'.\r\n"), std::string::npos);
}

TEST_F(StorageTest, LeakReportClosesTheStreamOnce) {
    IOvStream* leaked = storage()->createFile(dir.file("leak.bin").c_str());
    ASSERT_NE(leaked, nullptr);
    // The 9 bytes may still be in the stream's buffer. The test does not delete the stream, so
    // they reach the disk through destroyStorage closing it.
    leaked->write("unflushed", 9);
    destroyStorage();
    EXPECT_EQ(dir.read("leak.bin"), "unflushed") << "the stream's file was closed";
    EXPECT_EQ(errors.logText(), "Module: Storage\r\nFile stream resource leak detected.\r\n");
    EXPECT_EQ(errors.boxes().size(), 1u);
}

TEST(StaticBlock, LockCounting) {
    IOvStaticBlock* block = createStaticBlock(64);
    EXPECT_EQ(block->getSize(), 64u);
    // Unlocking at a count of 0 stays at 0 and does not wrap round to a huge unsigned value. Two
    // locks then give the same address, and one unlock leaves a count of 1.
    EXPECT_EQ(block->unlock(), 0u);
    void* a = block->lock();
    EXPECT_EQ(block->lock(), a);
    EXPECT_EQ(block->unlock(), 1u);
    delete block;
}
