/*
 * Tests how the server registers objects and delivers messages to them, directly through send() or
 * later through a queue filled by post(). Recorder objects append every receipt and their own
 * deletion to the shared gTrace, and the tests compare that trace with the exact order expected.
 * Queued messages wait until an idle message is sent. The fixture creates the server before each
 * test and destroys it afterwards, so a test that destroys it early has to create another.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/server.h"
#include "tests/support/test_support.h"

namespace {
// Every delivery, in order, as "object:message".
std::vector<std::string> gTrace;

// Constructing one registers it under its id. The handler decides what receive() returns; without
// one the answer is true, which keeps the object alive.
class Recorder : public OvServerObject {
public:
    explicit Recorder(int id, std::function<bool(Recorder*, IOvMessage*)> handler = nullptr)
        : OvServerObject(id), onReceive(std::move(handler)) {}
    // Traces the deletion too, so tests clear gTrace after setup steps that delete something.
    ~Recorder() override { gTrace.push_back(std::to_string(getId()) + ":deleted"); }
    bool receive(IOvMessage* message) override {
        gTrace.push_back(std::to_string(getId()) + ":" + std::to_string(message->getId()));
        // Only payloads the size of the int are kept, and they are copied bytewise, so the data
        // needs no particular alignment.
        if (message->getSize() == 4) {
            std::memcpy(&lastPayload, message->getData(), 4);
        }
        return onReceive ? onReceive(this, message) : true;
    }
    std::function<bool(Recorder*, IOvMessage*)> onReceive;
    int lastPayload = 0;
};

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gTrace.clear();
        ASSERT_TRUE(createServer());
    }
    // Recorders on a test's stack are gone by now, as the test body has ended. Those made with new
    // and still registered are deleted by the server.
    void TearDown() override { destroyServer(); }
    IOvServer* server() { return getServer(); }
    ErrorCapture errors;
};
}  // namespace

TEST_F(ServerTest, BroadcastVisitsNewestFirstAndNeverTheSender) {
    Recorder a(10), b(11), c(12);
    b.send(OV_MSG_RENDER, OV_TARGET_ALL);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"12:2", "10:2"}));
    gTrace.clear();
    // No object has the id 99, so here nobody is left out as the sender.
    server()->send(OV_MSG_RENDER, OV_TARGET_ALL, 99);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"12:2", "11:2", "10:2"}));
}

TEST_F(ServerTest, FalseReceiverIsDeletedAndTheBroadcastGoesOn) {
    new Recorder(20);
    new Recorder(21, [](Recorder*, IOvMessage*) { return false; });
    new Recorder(22);
    server()->send(OV_MSG_QUIT, OV_TARGET_ALL, 99);
    // Object 21 is deleted right after its own receipt and before 20 gets the message, so the
    // broadcast must not depend on the deleted object's links to go on.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"22:3", "21:3", "21:deleted", "20:3"}));
    EXPECT_EQ(server()->findObject(21), nullptr);

    gTrace.clear();
    new Recorder(23, [](Recorder*, IOvMessage*) { return false; });
    server()->send(OV_MSG_ACTIVATED, 23, 99);  // addressed: deleted as well
    EXPECT_EQ(gTrace, (std::vector<std::string>{"23:7", "23:deleted"}));
}

TEST_F(ServerTest, QueueIsDeliveredInOrderOnIdleOnlyIncludingMessagesPostedMeanwhile) {
    Recorder a(30, [](Recorder* self, IOvMessage* m) {
        if (m->getId() == OV_MSG_ACTIVATED) self->post(OV_MSG_DEACTIVATED, 30);
        return true;
    });
    EXPECT_EQ(a.post(OV_MSG_ACTIVATED, 30), 1);
    EXPECT_EQ(a.post(OV_MSG_RENDER, 30), 2);
    server()->send(OV_MSG_RENDER, OV_TARGET_SERVER, OV_TARGET_SERVER);  // not idle: nothing
    EXPECT_TRUE(gTrace.empty());
    server()->send(OV_MSG_IDLE, OV_TARGET_SERVER, OV_TARGET_SERVER);
    // While 7 is handled, 8 is posted behind the waiting 2. The same delivery goes on until the
    // queue is empty, hence 7, 2, 8.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"30:7", "30:2", "30:8"}));
    gTrace.clear();
    server()->send(OV_MSG_IDLE, OV_TARGET_SERVER, OV_TARGET_SERVER);
    EXPECT_TRUE(gTrace.empty());
}

TEST_F(ServerTest, PostedMessageForAGoneObjectIsDropped) {
    Recorder keep(40);
    Recorder* gone = new Recorder(41);
    keep.post(OV_MSG_ACTIVATED, 41);
    keep.post(OV_MSG_DEACTIVATED, 40);
    // The message names its receiver by id, and the object goes between posting and delivery.
    // Message 7 for 41 then finds nobody, while 8 still reaches 40.
    delete gone;
    gTrace.clear();
    server()->send(OV_MSG_IDLE, OV_TARGET_SERVER, OV_TARGET_SERVER);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"40:8"}));
}

TEST_F(ServerTest, ObjectBroadcastOfIdleDeliversTheQueueFirst) {
    Recorder a(50);
    a.post(OV_MSG_ACTIVATED, 50);
    Recorder b(51);
    b.send(OV_MSG_IDLE, OV_TARGET_ALL);
    // The idle broadcast first empties the queue, giving 7, then is itself delivered as 5. Object
    // 51 sent it and gets nothing.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"50:7", "50:5"}));
}

// A receiver of a queued message broadcasts the idle message, so the queue is
// delivered again inside its own delivery: every message still arrives once.
TEST_F(ServerTest, IdleBroadcastDuringQueueDeliveryDeliversEachMessageOnce) {
    // Declared before a, whose handler holds a reference to it.
    Recorder b(61);
    Recorder a(60, [&b](Recorder*, IOvMessage* m) {
        if (m->getId() == OV_MSG_ACTIVATED) b.send(OV_MSG_IDLE, OV_TARGET_ALL);
        return true;
    });
    a.post(OV_MSG_ACTIVATED, 60);
    a.post(OV_MSG_DEACTIVATED, 60);
    a.post(OV_MSG_RENDER, 60);
    gTrace.clear();
    server()->send(OV_MSG_IDLE, OV_TARGET_SERVER, OV_TARGET_SERVER);
    // Handling 7 starts an inner delivery that hands out 8 and 2, then the idle message 5. Back in
    // the outer delivery nothing is left. This works only if a message leaves the queue before its
    // receiver is called.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"60:7", "60:8", "60:2", "60:5"}));
}

TEST_F(ServerTest, PayloadIsCopied) {
    Recorder a(60);
    int value = 1234;
    server()->postData(OV_MSG_UPDATE, 60, 99, &value, sizeof value);
    // Changed between posting and delivery: 1234 arrives only if the queue holds its own copy of
    // the bytes.
    value = 5;
    server()->send(OV_MSG_IDLE, OV_TARGET_SERVER, OV_TARGET_SERVER);
    EXPECT_EQ(a.lastPayload, 1234);
    server()->sendData(OV_MSG_UPDATE, 60, 99, &value, sizeof value);
    EXPECT_EQ(a.lastPayload, 5);
}

TEST_F(ServerTest, DuplicateIdIsReportedOnceAndLeftUnregistered) {
    Recorder first(70);
    // The second object exists and carries the id 70, but lookup and broadcast both reach only the
    // first.
    Recorder second(70);
    EXPECT_EQ(server()->findObject(70), &first);
    EXPECT_EQ(errors.logText(), "Module: Server\r\nDuplicate id:s detected during object registration.\r\n");
    ASSERT_EQ(errors.boxes().size(), 1u);
    EXPECT_EQ(errors.boxes()[0].caption, "Olvaren");
    gTrace.clear();
    server()->send(OV_MSG_RENDER, OV_TARGET_ALL, 99);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"70:2"}));
}

TEST_F(ServerTest, DynamicIdsAndServerDestructionDeletesWhatIsLeft) {
    // An id of 0 asks the server to assign one, counting up from 1000.
    Recorder* a = new Recorder(0);
    Recorder* b = new Recorder(0);
    EXPECT_EQ(a->getId(), 1000);
    EXPECT_EQ(b->getId(), 1001);
    // Still queued when the server goes. The trace shows deletions only, so waiting messages are
    // dropped, not delivered.
    a->post(OV_MSG_QUIT, OV_TARGET_ALL);
    gTrace.clear();
    destroyServer();
    EXPECT_EQ(gTrace, (std::vector<std::string>{"1000:deleted", "1001:deleted"})) << "the oldest first";
    ASSERT_TRUE(createServer());
}

TEST_F(ServerTest, ObjectsOwnedByRegisteredObjectsAreDeletedOnce) {
    struct Owner : Recorder {
        // The base registers 90 before 91 is made, so the server, deleting the oldest first,
        // starts with the owner. Its destructor deletes 91 before the base destructor traces 90.
        // The server must then not go on to a pointer to 91 it took earlier.
        Owner() : Recorder(90) { owned = new Recorder(91); }
        ~Owner() override { delete owned; }
        Recorder* owned;
    };
    new Owner();
    gTrace.clear();
    destroyServer();  // ASan would see a second delete of the owned object
    EXPECT_EQ(gTrace, (std::vector<std::string>{"91:deleted", "90:deleted"}));
    ASSERT_TRUE(createServer());
}
