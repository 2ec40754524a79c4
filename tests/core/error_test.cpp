/*
 * Checks how errors are written to a log file and shown in a message box, using real files and
 * replaced box functions. The log tests point TMPDIR at a temporary directory and open their own
 * OvError, while the report tests go through the shared object behind getError(). TMPDIR is state
 * of the whole process and is read when a log is opened, so it has to be set before openLog() or
 * createError() and put back afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/error_local.h"
#include "core/message_box.h"
#include "tests/support/test_support.h"

namespace {
// Opens a reporter whose log goes into dir.
struct LogInFolder {
    // The old value is copied before setenv(), which may invalidate the pointer getenv() returned.
    // An unset variable is remembered as an empty string.
    explicit LogInFolder(const TempDir& dir) {
        const char* old = std::getenv("TMPDIR");
        saved = old ? old : "";
        setenv("TMPDIR", dir.path().c_str(), 1);
    }
    // Declared after the TempDir in each test, this object is destroyed first, so TMPDIR is
    // restored before the directory object goes.
    ~LogInFolder() {
        if (saved.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", saved.c_str(), 1);
    }
    std::string saved;
};

// A global, because the box function is a plain function pointer and cannot capture a local.
std::string gLogWhileBoxShown;
// Runs inside report(), at the moment the box would be on screen, so it sees just what had reached
// the file by then.
int boxThatReadsTheLog(const char*, const char*, unsigned) {
    gLogWhileBoxShown = readWholeFile(getError()->getLogPath());
    return OV_BOX_RESULT_OK;
}
}  // namespace

TEST(ErrorLog, NameIsOlvAndDigitsModeIsPrivateAndEmptyLogIsRemoved) {
    TempDir dir;
    LogInFolder in(dir);
    OvError error;
    ASSERT_TRUE(error.openLog());
    // Copied into a string, since the reporter is reopened below and the old path is still needed
    // then.
    std::string path = error.getLogPath();
    ASSERT_EQ(path.rfind(dir.path() + "/olv", 0), 0u) << path;
    // Skips the directory and the four characters of "/olv": with "/tmp/a" and "/tmp/a/olv123",
    // substr(10) leaves "123".
    std::string digits = path.substr(dir.path().size() + 4);
    ASSERT_FALSE(digits.empty());
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << path;
    struct stat info{};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Opened while the first log still exists, so the name has to be a different one.
    OvError second;
    ASSERT_TRUE(second.openLog());
    EXPECT_NE(std::string(second.getLogPath()), path);

    error.openLog();  // reopening removes the empty first file
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(ErrorLog, RecordsAreExactCountedAndKept) {
    TempDir dir;
    LogInFolder in(dir);
    std::string path;
    {
        // The inner scope destroys the reporter, so the check after it sees what closing does to a
        // log that has records.
        OvError error;
        ASSERT_TRUE(error.openLog());
        path = error.getLogPath();
        EXPECT_EQ(error.log("Storage", "Unable to open file '%s'.%s%s", "data/x.png", "\r\n", "No such file"), 1);
        EXPECT_EQ(readWholeFile(path), "Module: Storage\r\nUnable to open file 'data/x.png'.\r\nNo such file\r\n");
        EXPECT_EQ(error.log("Display", "two"), 2);
    }
    EXPECT_EQ(access(path.c_str(), F_OK), 0) << "a log with records stays";
    unlink(path.c_str());
}

TEST(ErrorLog, LongTextsAreCutAt2047CharactersAndKeepTheirLineEnd) {
    TempDir dir;
    LogInFolder in(dir);
    OvError error;
    ASSERT_TRUE(error.openLog());
    std::string longText(3000, 'x');
    error.log("Engine", "%s", longText.c_str());
    error.log("Engine", "next");
    std::string log = readWholeFile(error.getLogPath());
    // Only the text is cut, from 3000 to 2047 characters. The line end follows the cut, so the
    // next record still starts on a line of its own.
    EXPECT_EQ(log, "Module: Engine\r\n" + std::string(2047, 'x') + "\r\nModule: Engine\r\nnext\r\n");
}

TEST(ErrorReport, LogsFirstThenShowsTheBox) {
    ErrorCapture capture;
    // setMessageBox() returns the function it replaces, which is put back as soon as the report is
    // done.
    OvMessageBoxFunction old = setMessageBox(boxThatReadsTheLog);
    int result = getError()->report("Setup", "Unable to create %s object.", "storage");
    setMessageBox(old);
    EXPECT_EQ(result, OV_BOX_RESULT_OK);
    EXPECT_EQ(gLogWhileBoxShown, "Module: Setup\r\nUnable to create storage object.\r\n");
    EXPECT_EQ(getError()->getCount(), 1);
}

TEST(ErrorReport, BoxHasCaptionHeadingBlankLineAndText) {
    ErrorCapture capture;
    getError()->report("Context", "OpenGL reported an error during update.%s%s", "\r\n", "invalid enumerant");
    ASSERT_EQ(capture.boxes().size(), 1u);
    const ShownBox& box = capture.boxes()[0];
    EXPECT_EQ(box.caption, "Olvaren");
    EXPECT_EQ(box.style, unsigned(OV_BOX_ICONERROR | OV_BOX_OK));
    EXPECT_EQ(box.text,
              "A runtime error has occurred in module Context.\r\n\r\n"
              "OpenGL reported an error during update.\r\ninvalid enumerant");
}

TEST(ErrorReport, AMissingTmpdirFallsBackToTmp) {
    // The shared reporter picks its path when it is created, so the existing one has to go before
    // TMPDIR is changed.
    destroyError();
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    setenv("TMPDIR", "/nonexistent/olvaren-test", 1);
    ASSERT_TRUE(createError());
    ASSERT_NE(getError()->getLogPath(), nullptr);
    std::string path = getError()->getLogPath();
    EXPECT_EQ(path.rfind("/tmp/olv", 0), 0u) << path;
    destroyError();
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "an empty log is removed";
    if (saved.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", saved.c_str(), 1);
}
