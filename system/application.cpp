/*
 * Brings the program's services up and down in a fixed order and turns server messages into the
 * application's virtual calls. A failed start leaves the services already created in place;
 * shutDown is what deletes them.
 */
#include "system/application.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/error.h"
#include "core/random.h"
#include "core/timer.h"
#include "display/display.h"
#include "storage/storage.h"
#include "system/system.h"

bool OvApplication::receive(IOvMessage* message) {
    switch (message->getId()) {
    case OV_MSG_UPDATE: {
        // Stays 0 when the message is too short to hold a float, so update still runs but no time
        // passes.
        float seconds = 0;
        if (message->getSize() >= sizeof seconds) std::memcpy(&seconds, message->getData(), sizeof seconds);
        return update(seconds);
    }
    case OV_MSG_RENDER: {
        IOvDisplay* display = getSystem() ? getSystem()->getDisplay() : nullptr;
        return render(display ? display->getContextCanvas() : nullptr);
    }
    case OV_MSG_QUIT:
        if (getSystem() && getSystem()->isStarted()) getSystem()->requestQuit();
        return true;
    default:
        return true;
    }
}

void releaseApplication(OvApplication* application) {
    // The pointer is only compared until the server confirms it still holds this object, so one
    // already deleted is not touched.
    if (application && getServer() && getServer()->findObject(OV_ID_CLIENT) == application) delete application;
}

bool OvApplication::update(float) { return true; }
bool OvApplication::render(IOvCanvas*) { return true; }

bool startUp(int, char**) {
    seedRandomNumbers(static_cast<unsigned>(std::time(nullptr)));
    if (!createError()) return false;
    // The archive attempt fails and installs nothing, so the second call sets up the plain file
    // system.
    if (!createStorage("data.zip") && !createStorage(nullptr)) {
        getError()->report("Setup", "Unable to create storage object.");
        return false;
    }
    if (!createServer()) {
        getError()->report("Setup", "Unable to create server object.");
        return false;
    }
    if (!createSystem()) {
        getError()->report("Setup", "Unable to create system object.");
        return false;
    }
    return true;
}

void shutDown() {
    // Reverse order of creation. The error reporter goes last because the storage reports leaked
    // streams through it.
    destroySystem();
    destroyServer();
    destroyStorage();
    destroyError();
}
