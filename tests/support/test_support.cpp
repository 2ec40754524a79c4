#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/error.h"
#include "core/message_box.h"

namespace {
std::vector<ShownBox> gBoxes;
int gAnswer = OV_BOX_RESULT_YES;

// Questions get the chosen answer; other boxes are acknowledged.
int recordingBox(const char* caption, const char* text, unsigned style) {
    gBoxes.push_back({caption ? caption : "", text ? text : "", style});
    return (style & OV_BOX_BUTTONS_MASK) == OV_BOX_YESNO ? gAnswer : OV_BOX_RESULT_OK;
}
}  // namespace

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/ovtest.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) ADD_FAILURE() << "mkdtemp failed";
    root = name.data();
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out << bytes;
}

std::string TempDir::read(const std::string& name) const { return readWholeFile(file(name)); }

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ErrorCapture::ErrorCapture() {
    gBoxes.clear();
    gAnswer = OV_BOX_RESULT_YES;
    setMessageBox(recordingBox);
    destroyError();
    std::string old = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", dir.path().c_str(), 1);
    if (!createError()) ADD_FAILURE() << "createError failed";
    if (old.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", old.c_str(), 1);
}

ErrorCapture::~ErrorCapture() {
    destroyError();
    setMessageBox(nullptr);
    gBoxes.clear();
}

std::string ErrorCapture::logText() const {
    const char* path = getError() ? getError()->getLogPath() : nullptr;
    return path ? readWholeFile(path) : std::string();
}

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
