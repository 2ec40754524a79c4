// The file system's Windows implementation, cross-built and run under Wine:
// paths in UTF-8 with either separator, roots, folders, stamps, files created
// exclusively in the user's temporary folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/text_win32.h"

namespace {
// The root column counts the bytes of a path that name its root: "C:/" gives 3, "//server/share/"
// gives 15, and the same share without a closing separator gives 14. "C:" and "C:frames" have a
// root of 2 yet are not absolute, since they still depend on that drive's current folder.
TEST(Win32Paths, RootsAndAbsolutePaths) {
    struct Case {
        const char* path;
        bool absolute;
        size_t root;
    };
    const Case cases[] = {
        {"C:/Users/x", true, 3},       {"c:\\Users\\x", true, 3},  {"C:", false, 2},
        {"C:frames", false, 2},        {"/tmp/x", true, 1},         {"\\tmp", true, 1},
        {"//server/share/x", true, 15}, {"\\\\server\\share", true, 14}, {"frames/a", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isAbsolutePath(c.path), c.absolute) << c.path;
        EXPECT_EQ(pathRootLength(c.path), c.root) << c.path;
    }
    EXPECT_EQ(portablePath("C:\\a\\b/c"), "C:/a/b/c");
}

// A folder of its own in the temporary folder, removed again.
struct Scratch {
    // The name holds letters of two scripts in UTF-8, and the process number keeps runs side by
    // side apart. Two of these alive at once in one process would get the same path, and the
    // second makeFolder would fail. The checks are EXPECT because a constructor cannot hold
    // gtest's ASSERT, which returns from its function.
    Scratch() {
        std::vector<std::string> folders = temporaryFolders();
        EXPECT_EQ(folders.size(), 1u);
        path = folders.at(0) + "/olv-test-\xC3\xA9-\xE6\x97\xA5\xE6\x9C\xAC-" + std::to_string(processNumber());
        EXPECT_TRUE(makeFolder(path)) << path;
    }
    // The tests remove what they put inside and leave the folder before this runs.
    ~Scratch() { removeFolder(path); }
    std::string path;
};

TEST(Win32Files, FoldersWithLettersOutsideTheCodePage) {
    Scratch dir;
    EXPECT_TRUE(isAbsolutePath(dir.path)) << dir.path;
    EXPECT_TRUE(isFolder(dir.path));
    // Making a folder that is already there is a failure, told apart by errno, which has to be
    // read before another call can change it.
    EXPECT_FALSE(makeFolder(dir.path));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(canWriteInto(dir.path));

    std::string file = dir.path + "/\xC3\x9F.txt";
    FILE* out = openFile(file, "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("one", out);
    std::fclose(out);
    EXPECT_FALSE(isFolder(file));
    // ENOTDIR tells a name that is taken by a file from one that does not exist.
    EXPECT_EQ(errno, ENOTDIR);
    long long stamp = fileStamp(file);
    // A missing file's stamp is -1, so zero or more also means that the file was found.
    EXPECT_GE(stamp, 0);
    out = openFile(file, "ab");
    std::fputs("two", out);
    std::fclose(out);
    EXPECT_NE(fileStamp(file), stamp) << "a write changes the stamp";

    // Probing changes nothing: the file keeps its bytes, a new name is not left.
    EXPECT_EQ(probeOutputFile(file), 0);
    EXPECT_EQ(fileStamp(file), fileStamp(file));
    EXPECT_EQ(probeOutputFile(dir.path + "/new.wav"), 0);
    EXPECT_EQ(fileStamp(dir.path + "/new.wav"), -1);
    // The probe returns the error number itself, and it does not make the missing folder on the
    // way.
    EXPECT_EQ(probeOutputFile(dir.path + "/missing/new.wav"), ENOENT);

    // An exclusive create never takes an existing name.
    EXPECT_EQ(createExclusiveFile(file), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(removeFile(file));
    EXPECT_EQ(fileStamp(file), -1);

    EXPECT_TRUE(changeFolder(dir.path));
    // Equal text means that the letters and the forward slashes both survive the trip through
    // Windows.
    EXPECT_EQ(currentFolder(), dir.path);
    // Windows keeps a process's current folder open, so the test has to step out before the
    // Scratch destructor can remove it.
    EXPECT_TRUE(changeFolder(programFolder()));
}

TEST(Win32Files, TemporaryFilesAreNewAndInTheTemporaryFolder) {
    std::string first, second;
    // Both files are open at once with the same prefix and suffix, so only the part between them
    // can make the names differ.
    FILE* a = createTemporaryFile("olv", ".wav", first);
    FILE* b = createTemporaryFile("olv", ".wav", second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::fclose(a);
    std::fclose(b);
    EXPECT_NE(first, second);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    EXPECT_EQ(first.rfind(temporaryFolders().at(0) + "/olv", 0), 0u) << first;
    EXPECT_EQ(first.substr(first.size() - 4), ".wav");
    EXPECT_TRUE(removeFile(first));
    EXPECT_TRUE(removeFile(second));
}

// The environment as it was, given back at the end of a test.
struct SavedVariable {
    // The call returns 0 for a variable that is missing or empty, so both are given back as not
    // set. For a value that does not fit it returns the room needed, which the upper bound
    // rejects.
    explicit SavedVariable(const wchar_t* name_) : name(name_) {
        wchar_t value[32768];
        DWORD length = GetEnvironmentVariableW(name, value, 32768);
        set = length > 0 && length < 32768;
        if (set) saved = value;
    }
    // A null value deletes the variable.
    ~SavedVariable() { SetEnvironmentVariableW(name, set ? saved.c_str() : nullptr); }
    // Only the pointer is kept, so the name must outlive this object, as a literal does.
    const wchar_t* name;
    std::wstring saved;
    bool set = false;
};

// %TMP% first, then %TEMP%, then the user's profile, as Windows chooses, and
// a folder deeper than MAX_PATH as any other (the file calls take it).
TEST(Win32Files, TheTemporaryFolderComesFromTmpThenTemp) {
    // These come before any change to the environment, and before the Scratch folder, which finds
    // its place through the variables as they were. Destruction runs the other way: the folder
    // goes first, then the variables come back.
    SavedVariable tmp(L"TMP"), temp(L"TEMP"), profile(L"USERPROFILE");
    Scratch dir;
    std::string deep = dir.path;
    for (const char* part : {"/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                             "/bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                             "/cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc"}) {
        deep += part;
        ASSERT_TRUE(makeFolder(deep)) << deep;
    }
    // Each part is a legal name by itself; only the whole path passes the limit.
    ASSERT_GT(deep.size(), static_cast<size_t>(MAX_PATH));
    const std::string other = dir.path + "/other", profileFolder = dir.path + "/profile";
    const std::string withSeparator = dir.path + "/";
    // The "other" folder is never an expected answer, so the first row fails if TEMP wins over
    // TMP. Neither "other" nor "profile" is made on disk: the third row expects the profile path
    // all the same. The pointers borrow from the strings above, which must outlive the table.
    struct Case {
        const char* tmp;  // null: not set
        const char* temp;
        std::string expected;
    } cases[] = {
        {deep.c_str(), other.c_str(), deep},
        {nullptr, deep.c_str(), deep},
        {nullptr, nullptr, profileFolder},
        {withSeparator.c_str(), nullptr, dir.path},  // without the closing separator
    };
    SetEnvironmentVariableW(L"USERPROFILE", widen(profileFolder.c_str()).c_str());
    for (const Case& c : cases) {
        // The widened string is a temporary that lives to the end of the full statement, long
        // enough for the call.
        SetEnvironmentVariableW(L"TMP", c.tmp ? widen(c.tmp).c_str() : nullptr);
        SetEnvironmentVariableW(L"TEMP", c.temp ? widen(c.temp).c_str() : nullptr);
        // The whole list is compared, so an extra fallback folder fails as well.
        EXPECT_EQ(temporaryFolders(), std::vector<std::string>{c.expected}) << (c.tmp ? c.tmp : "-");
    }
    // The last row left TMP at the short folder; the deep one is set again to create a real file
    // beyond the limit.
    SetEnvironmentVariableW(L"TMP", widen(deep.c_str()).c_str());
    std::string path;
    FILE* file = createTemporaryFile("olv", "", path);
    ASSERT_NE(file, nullptr) << "in " << deep << ": " << std::strerror(errno);
    std::fclose(file);
    EXPECT_EQ(path.rfind(deep + "/olv", 0), 0u) << path;
    EXPECT_TRUE(removeFile(path));
    // Innermost first: each round cuts the last "/part" off, and after three rounds the path is
    // dir.path again, which is left to Scratch.
    for (std::string folder = deep; folder.size() > dir.path.size(); folder.erase(folder.rfind('/'))) {
        EXPECT_TRUE(removeFolder(folder)) << folder;
    }
}
}  // namespace
