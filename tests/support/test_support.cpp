/*
 * Replaces the parts of a run that touch the user or shared folders: message boxes are recorded
 * and answered, and the log goes to a private folder that is deleted later. ErrorCapture installs
 * both and takes them away again. The recorded boxes and the chosen answer are globals of this
 * file, so one ErrorCapture can be in use at a time; making another clears them.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <utility>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/error.h"
#include "core/file_system.h"
#include "core/message_box.h"

namespace {
// Global because the message box is installed as a plain function, which carries no object of its
// own.
std::vector<ShownBox> gBoxes;
int gAnswer = OV_BOX_RESULT_YES;

// Questions get the chosen answer; other boxes are acknowledged.
int recordingBox(const char* caption, const char* text, unsigned style) {
    gBoxes.push_back({caption ? caption : "", text ? text : "", style});
    return (style & OV_BOX_BUTTONS_MASK) == OV_BOX_YESNO ? gAnswer : OV_BOX_RESULT_OK;
}
}  // namespace

// Sets (or, for null, removes) a variable of this process's environment.
static void setEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    // On Windows an empty value removes the variable, which matches unsetenv below.
    _putenv_s(name, value ? value : "");
#else
    if (value) setenv(name, value, 1);
    else unsetenv(name);
#endif
}

TempDir::TempDir() {
    // A new folder of a name nobody else has, in the first temporary folder.
    std::string base = temporaryFolders().empty() ? std::string("/tmp") : temporaryFolders().front();
    std::random_device seed;
    // Only a name that is already taken leads to another try, up to 100. Any other error would
    // meet the next name as well, so it ends the loop.
    for (int attempt = 0; attempt < 100 && root.empty(); ++attempt) {
        std::string name = base + "/ovtest." + std::to_string(seed());
        if (makeFolder(name)) root = name;
        else if (errno != EEXIST) break;
    }
    if (root.empty()) ADD_FAILURE() << "no temporary folder in " << base;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing; an exception leaving a
    // destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps line ends and zero bytes as given. The file is closed on return, but a
    // folder in the name has to exist already.
    std::ofstream out(file(name), std::ios::binary);
    out << bytes;
}

std::string TempDir::read(const std::string& name) const { return readWholeFile(file(name)); }

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives "", the same as an empty one.
    text << in.rdbuf();
    return text.str();
}

ErrorCapture::ErrorCapture() {
    gBoxes.clear();
    gAnswer = OV_BOX_RESULT_YES;
    // Installed before the reporter is created, so a box shown during its creation is recorded
    // too.
    setMessageBox(recordingBox);
    destroyError();
    // The log goes into this capture's own folder: the temporary folder is named
    // by TMPDIR on POSIX, by TMP (then TEMP) on Windows.
    std::vector<std::pair<std::string, std::string>> old;
    for (const char* name : {"TMPDIR", "TMP", "TEMP"}) {
        const char* value = std::getenv(name);
        // Unset is kept as "" and turned back into unset below.
        old.emplace_back(name, value ? value : "");
        setEnvironment(name, dir.path().c_str());
    }
    if (!createError()) ADD_FAILURE() << "createError failed";
    // Restored at once, so that a TempDir made later does not land inside this capture's folder.
    for (const auto& [name, value] : old) setEnvironment(name.c_str(), value.empty() ? nullptr : value.c_str());
}

ErrorCapture::~ErrorCapture() {
    // The reporter goes first; the member dir, which holds its log, is removed after this body.
    destroyError();
    setMessageBox(nullptr);
    gBoxes.clear();
}

std::string ErrorCapture::logText() const {
    const char* path = getError() ? getError()->getLogPath() : nullptr;
    return path ? readWholeFile(path) : std::string();
}

// A reference to the live list: later boxes appear in it and clearBoxes empties it.
const std::vector<ShownBox>& ErrorCapture::boxes() const { return gBoxes; }
void ErrorCapture::clearBoxes() { gBoxes.clear(); }
void ErrorCapture::setAnswer(int answer) { gAnswer = answer; }

std::string fixturesPath() {
    const char* configured = std::getenv("OV_FIXTURES");
    std::string path = configured && *configured ? configured : OV_SOURCE_DIR "/../shared/fixtures";
    return std::filesystem::is_directory(path) ? path : std::string();
}

bool MessageRecorder::receive(IOvMessage* message) {
    ids.push_back(message->getId());
    // A signal of another size is counted in ids but leaves no entry in signals.
    if (message->getId() == OV_MSG_SIGNAL && message->getSize() == 1) {
        signals.push_back(*static_cast<const unsigned char*>(message->getData()));
    }
    return true;
}

int MessageRecorder::count(int messageId) const {
    int n = 0;
    for (int id : ids) n += id == messageId;
    return n;
}

bool waitUntil(const std::function<bool()>& state, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The state is tested before the time, so even 0 seconds gives one test. With 0.25 seconds it
    // is tested at about 0, 0.1, 0.2 and 0.3, then given up.
    while (!state()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}
