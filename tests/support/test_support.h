// Helpers shared by the test programs: a real temporary folder, the error
// reporter with its log in that folder, and a message box that records what it
// was asked to show instead of showing it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/server.h"

// A fresh folder under $TMPDIR or /tmp, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return root; }
    std::string file(const std::string& name) const { return root + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::string root;
};

std::string readWholeFile(const std::string& path);

// How long a test waits for a state (a window, a colour, a file, a line)
// before it fails: a sanitizer build loading the demo's data on a machine whose
// other core is busy. Only a failure waits this long.
constexpr double kStateDeadline = 90.0;
// Polls state every tenth of a second until it holds (true) or seconds have
// passed (false).
bool waitUntil(const std::function<bool()>& state, double seconds = kStateDeadline);

struct ShownBox {
    std::string caption;
    std::string text;
    unsigned style;
};

// Installs the error reporter (log in its own temporary folder) and a recording
// message box; removes both at the end. Yes/no questions get setAnswer's answer
// (Yes unless changed).
class ErrorCapture {
public:
    ErrorCapture();
    ~ErrorCapture();
    // Every record written to the log so far, as one string.
    std::string logText() const;
    const std::vector<ShownBox>& boxes() const;
    void clearBoxes();
    void setAnswer(int answer);
    const TempDir& folder() const { return dir; }

private:
    TempDir dir;
};

// Where ../shared/fixtures lives, or "" when it is absent.
std::string fixturesPath();

// Registers with the server under an id and records every message it receives
// (the server must exist; it deletes a recorder still registered when it goes).
class MessageRecorder : public OvServerObject {
public:
    explicit MessageRecorder(int id) : OvServerObject(id) {}
    bool receive(IOvMessage* message) override;
    int count(int messageId) const;
    std::vector<int> ids;      // every message id, in order
    std::vector<int> signals;  // the bytes of OV_MSG_SIGNAL, in order
};
