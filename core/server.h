// The object server: every component of the frame cycle is an addressable
// OvServerObject with an integer id. Messages are sent (delivered at once,
// re-entrantly) or posted (queued until the next OV_MSG_IDLE reaches the server).
// A receiver that returns false is deleted by the server. Main thread only.
#pragma once

#include "list.h"

enum : int {
    OV_TARGET_ALL = 1,
    OV_TARGET_SERVER = 2,
    OV_ID_CLIENT = 3,
    OV_ID_CONTEXT = 4,
    OV_ID_DISPLAY = 5,
    OV_ID_MUSIC = 6,
    OV_ID_EFFECT = 7,
    OV_ID_SYSTEM = 8,
    OV_ID_DYNAMIC_FIRST = 1000,
};

// The complete catalogue of messages.
enum : int {
    OV_MSG_UPDATE = 1,            // payload: float seconds since the previous update
    OV_MSG_RENDER = 2,
    OV_MSG_QUIT = 3,
    OV_MSG_LOOP_END = 4,
    OV_MSG_IDLE = 5,
    OV_MSG_WINDOW_RESIZED = 6,
    OV_MSG_ACTIVATED = 7,
    OV_MSG_DEACTIVATED = 8,
    OV_MSG_DISPLAY_OPENED = 9,
    OV_MSG_DISPLAY_CLOSING = 10,
    OV_MSG_DISPLAY_RESIZED = 11,
    OV_MSG_MUSIC_OPENED = 12,
    OV_MSG_MUSIC_CLOSING = 13,
    OV_MSG_SIGNAL = 14,           // payload: one byte, the signal value
    OV_MSG_EFFECTS_OPENED = 15,
    OV_MSG_EFFECTS_CLOSING = 16,
    OV_MSG_ENGINE_OPENED = 17,
    OV_MSG_ENGINE_CLOSING = 18,
    OV_MSG_SYSTEM_STARTED = 19,
    OV_MSG_SYSTEM_STOPPED = 20,
    OV_MSG_PAUSED = 21,
    OV_MSG_RESUMED = 22,
    OV_MSG_KEY_DOWN = 23,         // payload: int, an OV_KEY_ value (keys other than Escape)
};

// Keys the window passes on as OV_MSG_KEY_DOWN (Escape closes the window instead).
enum : int {
    OV_KEY_SPACE = 1,
    OV_KEY_LEFT,
    OV_KEY_RIGHT,
    OV_KEY_HOME,
    OV_KEY_F1,
    OV_KEY_PAGE_UP,
    OV_KEY_PAGE_DOWN,
    OV_KEY_COMMA,
    OV_KEY_PERIOD,
    OV_KEY_LEFT_BRACKET,
    OV_KEY_RIGHT_BRACKET,
    OV_KEY_BACKSPACE,
};

class IOvMessage {
public:
    virtual ~IOvMessage() = default;
    virtual int getTarget() const = 0;
    virtual int getSource() const = 0;
    virtual int getId() const = 0;
    // The payload, null when there is none. It belongs to the message.
    virtual const void* getData() const = 0;
    virtual unsigned getSize() const = 0;
};

class OvServerObject;

class IOvServer {
public:
    virtual ~IOvServer() = default;
    // Delivers a copy of the payload at once, then destroys the message.
    virtual void sendData(int id, int target, int source, const void* data, unsigned size) = 0;
    virtual void send(int id, int target, int source) = 0;
    // Queues a copy of the payload; returns the new queue length.
    virtual int postData(int id, int target, int source, const void* data, unsigned size) = 0;
    virtual int post(int id, int target, int source) = 0;
    // 1000, 1001, ...
    virtual int newId() = 0;
    // Reports a duplicate id and returns false; otherwise registers at the head.
    virtual bool registerObject(OvServerObject* object) = 0;
    // The newest registered object with that id, or null.
    virtual OvServerObject* findObject(int id) = 0;
};

// Base of every addressable component. Registers with the server singleton at
// construction (id 0 takes a dynamic id) and unregisters at destruction. After a
// duplicate-id report the object exists but receives nothing.
class OvServerObject : public OvListItem<OvServerObject> {
public:
    explicit OvServerObject(int id);
    virtual ~OvServerObject();
    // Returning false asks the server to delete this object.
    virtual bool receive(IOvMessage* message);

    int getId() const { return id; }
    void send(int message, int target);
    void sendData(int message, int target, const void* data, unsigned size);
    int post(int message, int target);

private:
    int id;
};

// The application's base: an object with the fixed id OV_ID_CLIENT.
class OvClient : public OvServerObject {
public:
    OvClient() : OvServerObject(OV_ID_CLIENT) {}
};

// The server singleton, null before createServer and after destroyServer.
IOvServer* getServer();
// Creates the singleton unless one exists; true when one exists afterwards.
bool createServer();
// Deletes every object still registered (the oldest first, so that owners go
// before what they own) and every message still queued.
void destroyServer();
