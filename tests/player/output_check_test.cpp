// The check of an output file before the run: on real folders with files, links
// and loops, it answers without changing anything on disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "player/output_check.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {
// Every entry under root: a link's target, a file's bytes, or "folder".
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // The + 1 drops the slash after root, so with root "/t/a" the entry "/t/a/sub/b.json" is
        // kept as "sub/b.json".
        std::string name = e.path().string().substr(root.size() + 1);
        // symlink_status describes the link itself. Following it would fail on the looping links
        // below and would hide a link that had been replaced by a copy of its target.
        fs::file_status status = e.symlink_status();
        if (fs::is_symlink(status)) entries[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (fs::is_directory(status)) entries[name] = "folder";
        else entries[name] = readWholeFile(e.path().string());
    }
    return entries;
}
}  // namespace

// A missing file passes when the folder it would be made in exists, also at the end of links. The
// last case is a name of 305 characters (300 + 5), above the 255 bytes that common file systems
// allow for one name.
TEST(OutputCheck, AnswersWithoutChangingTheDisk) {
    struct Case {
        const char* shape;
        std::function<void(const TempDir&)> make;
        std::string name;
        OutputCheck expected;
    };
    // Makes a step that creates one link. The lambda copies the two pointers, not the text, so the
    // arguments have to be string literals or otherwise outlive the table.
    auto link = [](const char* target, const char* name) {
        return [=](const TempDir& d) { fs::create_symlink(target, d.file(name)); };
    };
    for (const Case& c : {
             Case{"nothing there", [](const TempDir&) {}, "new.json", OUTPUT_OK},
             Case{"a file with bytes", [](const TempDir& d) { d.write("old.json", "keep"); }, "old.json", OUTPUT_OK},
             Case{"a link to a file", [](const TempDir& d) { d.write("target.json", "keep");
                                                             fs::create_symlink("target.json", d.file("link.json")); },
                  "link.json", OUTPUT_OK},
             Case{"a link to a file yet to be made", link("target.json", "link.json"), "link.json", OUTPUT_OK},
             Case{"links in a chain to a file yet to be made", [](const TempDir& d) {
                      fs::create_directory(d.file("sub"));
                      fs::create_symlink("sub/b.json", d.file("a.json"));
                      // A relative target is read from the folder that holds the link. So a.json
                      // leads to sub/b.json, and "../c.json" from there leads to c.json beside
                      // a.json: missing, but in a folder that exists.
                      fs::create_symlink("../c.json", d.file("sub/b.json")); },
                  "a.json", OUTPUT_OK},
             Case{"a link into a missing folder", link("missing/target.json", "link.json"), "link.json", OUTPUT_FAILED},
             Case{"a link to itself", link("loop", "loop"), "loop", OUTPUT_FAILED},
             Case{"a folder through a loop of links", link("loop", "loop"), "loop/x.json", OUTPUT_FAILED},
             Case{"a folder", [](const TempDir& d) { fs::create_directory(d.file("out")); }, "out", OUTPUT_FAILED},
             Case{"a missing folder", [](const TempDir&) {}, "missing/x.json", OUTPUT_FAILED},
             Case{"a name too long", [](const TempDir&) {}, std::string(300, 'n') + ".json", OUTPUT_BAD_NAME},
         }) {
        SCOPED_TRACE(c.shape);
        TempDir dir;
        c.make(dir);
        // Taken after the case is set up, so that a difference found below can come from the check
        // alone.
        std::map<std::string, std::string> before = snapshot(dir.path());
        std::string path = dir.file(c.name), reason;
        EXPECT_EQ(checkOutputFile(path, reason), c.expected) << reason;
        // A reason is given exactly when the answer is not OUTPUT_OK.
        EXPECT_EQ(reason.empty(), c.expected == OUTPUT_OK) << reason;
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// A name given relative to a current folder that was deleted cannot be placed.
TEST(OutputCheck, ACurrentFolderThatWasDeletedIsNamed) {
    // Read while the current folder still exists; current_path throws once it is deleted.
    std::string home = fs::current_path().string();
    {
        TempDir dir;
        fs::create_directory(dir.file("gone"));
        ASSERT_EQ(chdir(dir.file("gone").c_str()), 0);
        // POSIX lets a process's current folder be removed; the process stays in it, but its path
        // can no longer be found.
        fs::remove(dir.file("gone"));
        std::string path = "stats.json", reason;
        EXPECT_EQ(checkOutputFile(path, reason), OUTPUT_FAILED);
        EXPECT_EQ(reason, "the current folder no longer exists");
        // On failure the caller's name is left as it was given.
        EXPECT_EQ(path, "stats.json");
        // The current folder belongs to the whole process, so it is put back before the check
        // below and before other tests.
        ASSERT_EQ(chdir(home.c_str()), 0);
    }
    // The same name from a living folder passes and is rewritten as a full path.
    std::string path = "stats.json", reason;
    EXPECT_EQ(checkOutputFile(path, reason), OUTPUT_OK) << reason;
    EXPECT_EQ(path, home + "/stats.json");
}
