// The start and end of the program, and the base of the application object
// through which the frame cycle reaches the demo.
#pragma once

#include "../core/server.h"

class IOvCanvas;

// An object with the fixed id OV_ID_CLIENT. OV_MSG_UPDATE calls update,
// OV_MSG_RENDER calls render with the window canvas (a false result from either
// makes the server delete the application), OV_MSG_QUIT asks a running system to
// quit.
class OvApplication : public OvClient {
public:
    bool receive(IOvMessage* message) override;
    virtual bool update(float seconds);
    virtual bool render(IOvCanvas* canvas);
};

// Deletes the application after a run, unless the server already did (a false
// update or render deletes it during the run).
void releaseApplication(OvApplication* application);

// Seeds the random generator, then creates the error reporter, the storage, the
// server and the system in that order; false after the failing step (reported,
// except when the error reporter itself fails).
bool startUp(int argc, char** argv);
// Deletes the system, the server, the storage and the error reporter, in that order.
void shutDown();
