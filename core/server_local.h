// Implementation of the object server; only core/ includes this.
#pragma once

#include "core/server.h"

// A message owns its payload: the constructor copies the caller's bytes and the destructor frees
// them. Null data or size 0 leaves payload null and payloadSize 0.
class OvMessage : public IOvMessage, public OvListItem<OvMessage> {
public:
    OvMessage(int id, int target, int source, const void* data = nullptr, unsigned size = 0);
    ~OvMessage() override;
    int getTarget() const override { return target; }
    int getSource() const override { return source; }
    int getId() const override { return id; }
    const void* getData() const override { return payload; }
    unsigned getSize() const override { return payloadSize; }

private:
    int id;
    int target;
    int source;
    unsigned char* payload = nullptr;
    unsigned payloadSize = 0;
};

class OvServer : public IOvServer {
public:
    OvServer() = default;
    ~OvServer() override;
    void sendData(int id, int target, int source, const void* data, unsigned size) override;
    void send(int id, int target, int source) override;
    int postData(int id, int target, int source, const void* data, unsigned size) override;
    int post(int id, int target, int source) override;
    int newId() override;
    bool registerObject(OvServerObject* object) override;
    OvServerObject* findObject(int id) override;

private:
    // Deletes a receiver that returns false. A broadcast skips its source and, unless the source
    // is the server, goes through processQueue first.
    void dispatch(OvMessage* message);
    void processQueue(OvMessage* message);

    int nextId = OV_ID_DYNAMIC_FIRST;
    OvList<OvMessage> queue;
    // registerObject inserts at the head, so findObject meets the newest first and the destructor
    // walks to the tail for the oldest.
    OvList<OvServerObject> objects;
};
