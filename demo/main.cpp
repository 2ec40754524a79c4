// The program: the settings dialog, then the demo in a window or full screen,
// until the music's quit signal, Escape or the close button.
#include <cstdio>

#include "context/message_box_gtk.h"
#include "core/error.h"
#include "demo/demo_app.h"
#include "system/application.h"

int main(int argc, char** argv) {
    installToolkitMessageBox();
    if (!startUp(argc, argv)) return -1;
    int result = runDemo();
    // Storage failures are only logged: say where the log is when the run failed.
    if (result != 0 && getError() && getError()->getCount() > 0) {
        std::fprintf(stderr, "saltglass: the run failed; see the log %s\n", getError()->getLogPath());
    }
    shutDown();
    return result;
}
