#include "core/server_local.h"

#include <cstring>

#include "core/error.h"
#include "core/holder.h"

namespace {
OvHolder<IOvServer> gServer;
}

IOvServer* getServer() { return gServer.get(); }

bool createServer() {
    if (!gServer) gServer = new OvServer();
    return static_cast<bool>(gServer);
}

void destroyServer() { gServer.reset(); }

OvMessage::OvMessage(int id_, int target_, int source_, const void* data, unsigned size)
    : id(id_), target(target_), source(source_) {
    if (data && size != 0) {
        payload = new unsigned char[size];
        std::memcpy(payload, data, size);
        payloadSize = size;
    }
}

OvMessage::~OvMessage() { delete[] payload; }

OvServer::~OvServer() {
    // Oldest first: an owner registers before what it owns (the display before
    // its context), so deleting the owner first lets it delete its own objects,
    // which then leave the registry, and nothing is deleted twice.
    while (OvServerObject* object = objects.getFirst()) {
        while (object->getNext()) object = object->getNext();
        delete object;
    }
    queue.destroyAll();
}

void OvServer::sendData(int id, int target, int source, const void* data, unsigned size) {
    OvMessage message(id, target, source, data, size);
    dispatch(&message);
}

void OvServer::send(int id, int target, int source) { sendData(id, target, source, nullptr, 0); }

int OvServer::postData(int id, int target, int source, const void* data, unsigned size) {
    queue.insertLast(new OvMessage(id, target, source, data, size));
    return static_cast<int>(queue.getCount());
}

int OvServer::post(int id, int target, int source) { return postData(id, target, source, nullptr, 0); }

int OvServer::newId() { return nextId++; }

bool OvServer::registerObject(OvServerObject* object) {
    if (findObject(object->getId())) {
        getError()->report("Server", "Duplicate id:s detected during object registration.");
        return false;
    }
    objects.insertFirst(object);
    return true;
}

OvServerObject* OvServer::findObject(int id) {
    for (OvServerObject* object = objects.getFirst(); object; object = object->getNext()) {
        if (object->getId() == id) return object;
    }
    return nullptr;
}

void OvServer::dispatch(OvMessage* message) {
    int target = message->getTarget();
    if (target == OV_TARGET_ALL) {
        if (message->getSource() != OV_TARGET_SERVER) processQueue(message);
        OvServerObject* object = objects.getFirst();
        while (object) {
            if (object->getId() == message->getSource()) {
                object = object->getNext();
                continue;
            }
            bool keep = object->receive(message);
            // The successor is read after the call: the receiver may have
            // registered or deleted other objects meanwhile.
            OvServerObject* next = object->getNext();
            if (!keep) delete object;
            object = next;
        }
    } else if (target == OV_TARGET_SERVER) {
        processQueue(message);
    } else if (OvServerObject* object = findObject(target)) {
        if (!object->receive(message)) delete object;
    }
}

void OvServer::processQueue(OvMessage* message) {
    if (message->getId() != OV_MSG_IDLE) return;
    // Each message leaves the queue before it is delivered: a receiver that
    // broadcasts the idle message makes this run again inside itself, and that
    // inner run then finds only what is still waiting.
    while (OvMessage* queued = queue.getFirst()) {
        queued->unlink();
        dispatch(queued);
        delete queued;
    }
}

OvServerObject::OvServerObject(int id_) : id(id_) {
    IOvServer* server = getServer();
    if (id == 0 && server) id = server->newId();
    if (server) server->registerObject(this);
}

OvServerObject::~OvServerObject() { unlink(); }

bool OvServerObject::receive(IOvMessage*) { return true; }

void OvServerObject::send(int message, int target) { getServer()->send(message, target, id); }

void OvServerObject::sendData(int message, int target, const void* data, unsigned size) {
    getServer()->sendData(message, target, id, data, size);
}

int OvServerObject::post(int message, int target) { return getServer()->post(message, target, id); }
