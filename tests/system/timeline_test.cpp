/*
 * Drives the effect manager through server messages and checks which effects are made, notified
 * and deleted, and in what order. Probe effects write their creation, notifications and end to the
 * shared gLog; the tests compare that list, the captured error text and the number of quit
 * messages. The clock moves only as far as update() sends it, and results are checked right after
 * each send. The last test uses a type and an effect directly, without a manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error.h"
#include "core/server.h"
#include "system/effect_local.h"
#include "tests/support/gl_support.h"

namespace {
// Outlives the probes: those that TearDown destroys still write here, so SetUp must empty it for
// the next test.
std::vector<std::string> gLog;

// An effect that records what happens to it; "refuse" makes notify return false.
class Probe : public OvEffectObject {
public:
    Probe(OvEffectType* type, const char* name) : OvEffectObject(type, name) { gLog.push_back(std::string("new ") + name); }
    ~Probe() override { gLog.push_back(std::string("gone ") + getName()); }
    // The name is tested first, so a probe called "broken" fails without ever entering the
    // display. gDisplay must be set before this runs.
    bool init() { return std::string(getName()) != "broken" && gDisplay->addObject(this, 2); }
    bool notify(int id, const char* value) override {
        gLog.push_back(std::string("notify ") + getName() + " " + std::to_string(id) + " " + value);
        return std::string(value) != "refuse";
    }
    static IOvDisplay* gDisplay;
};
IOvDisplay* Probe::gDisplay = nullptr;
}  // namespace

class TimelineTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        gLog.clear();
        Probe::gDisplay = display;
        manager = static_cast<OvEffect*>(createEffectManager(display));
        type = new OvEffectTemplate<Probe>("probe");
        ASSERT_TRUE(manager->registerType(type));
        ASSERT_TRUE(type->addAttribute("speed", 1000));
        quits = new MessageRecorder(77);
    }
    void TearDown() override {
        delete quits;
        // The manager goes before the base's teardown, because its effects were added to the
        // display.
        delete manager;
        HeadlessDisplayTest::TearDown();
    }
    void update(float dt) { getServer()->sendData(OV_MSG_UPDATE, OV_TARGET_ALL, OV_ID_SYSTEM, &dt, sizeof dt); }
    void signal(unsigned char b) { getServer()->sendData(OV_MSG_SIGNAL, OV_TARGET_ALL, OV_ID_MUSIC, &b, 1); }
    OvEffect* manager = nullptr;
    OvEffectTemplate<Probe>* type = nullptr;
    MessageRecorder* quits = nullptr;
};

// The clock stands at 0.9, 1.2 and 2.0 after the first three updates. "middle", due at 1.5, fires
// in the third one ahead of "late", so "late" ends the log although it was added second.
TEST_F(TimelineTest, TimedEventsFireInTimeOrderTiesAsAdded) {
    manager->addCreateAt(1.0f, "first", "probe");
    manager->addCreateAt(2.0f, "late", "probe");
    manager->addCreateAt(1.0f, "second", "probe");
    manager->addCreateAt(1.5f, "middle", "probe");
    update(0.9f);
    EXPECT_TRUE(gLog.empty());
    update(0.3f);  // the clock passes 1.0 but not 1.5
    EXPECT_EQ(gLog, (std::vector<std::string>{"new first", "new second"}));
    // The float steps must add up to 2.0; others might round to just below it and leave "late"
    // waiting.
    update(0.8f);  // exactly 2.0 fires
    EXPECT_EQ(gLog.back(), "new late");
    gLog.clear();
    manager->addNotifyAt(0.5f, "first", "speed", "7");  // already past: next update
    update(0.0f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"notify first 1000 7"}));
}

TEST_F(TimelineTest, SignalEventsFireNewestFirstEveryTime) {
    manager->createEffect("a", "probe", 0);
    manager->createEffect("b", "probe", 0);
    manager->addNotifyOnSignal(7, "a", "speed", "A");
    manager->addNotifyOnSignal(7, "b", "speed", "B");
    gLog.clear();
    signal(7);
    // No event waits for 8, so it adds nothing between the two rounds; the second 7 shows that
    // firing does not use an event up.
    signal(8);
    signal(7);
    EXPECT_EQ(gLog, (std::vector<std::string>{"notify b 1000 B", "notify a 1000 A", "notify b 1000 B",
                                              "notify a 1000 A"}));
}

TEST_F(TimelineTest, NamesDifferingInCaseCollideAndFailuresReportAndQuit) {
    manager->addCreateOnSignal(1, "Hyper", "probe");
    manager->addCreateOnSignal(2, "HYPER", "probe");
    signal(1);
    // "Hyper" exists by now, so this creation fails: the report spells the name as the event gave
    // it, and one quit is sent.
    signal(2);
    EXPECT_EQ(errors.logText(), "Module: Effect\r\nUnable to create effect 'HYPER' of type 'probe'.\r\n");
    EXPECT_EQ(quits->count(OV_MSG_QUIT), 1);

    struct Case {
        void (*add)(OvEffect*);
        const char* report;
    };
    const Case cases[] = {
        {[](OvEffect* m) { m->addDeleteOnSignal(3, "nobody"); }, "Unable to find effect 'nobody' for deletion."},
        {[](OvEffect* m) { m->addNotifyOnSignal(3, "nobody", "speed", ""); },
         "Unable to find effect 'nobody' for notification."},
        {[](OvEffect* m) { m->addNotifyOnSignal(3, "hyper", "colour", ""); },
         "Unable to find attribute 'colour' in effect 'hyper'."},
        {[](OvEffect* m) { m->addCreateOnSignal(3, "x", "nosuchtype"); },
         "Unable to create effect 'x' of type 'nosuchtype'."},
    };
    for (const Case& c : cases) {
        // Signal events stay, so without this the events of earlier cases would fire on signal 3
        // too and add their reports. The display and the type have to be given again afterwards,
        // and "hyper" made anew for the case that looks for its attribute.
        manager->clearAll();
        manager->setDisplay(display);
        type = new OvEffectTemplate<Probe>("probe");
        manager->registerType(type);
        manager->createEffect("hyper", "probe", 0);
        c.add(manager);
        size_t before = errors.logText().size();
        int quitsBefore = quits->count(OV_MSG_QUIT);
        signal(3);
        EXPECT_EQ(errors.logText().substr(before), std::string("Module: Effect\r\n") + c.report + "\r\n");
        EXPECT_EQ(quits->count(OV_MSG_QUIT), quitsBefore + 1);
    }
}

TEST_F(TimelineTest, FailingInitIsReportedByTheTypeThenTheManager) {
    manager->addCreateOnSignal(4, "broken", "probe");
    signal(4);
    EXPECT_EQ(errors.logText(),
              "Module: Effect\r\nEffect 'broken' of type 'probe' failed to initialize.\r\n"
              "Module: Effect\r\nUnable to create effect 'broken' of type 'probe'.\r\n");
    // The constructor logs before init() fails, and the probe is then destroyed.
    EXPECT_EQ(gLog, (std::vector<std::string>{"new broken", "gone broken"}));
}

TEST_F(TimelineTest, RefusedNotifyDeletesAndALaterDeleteReports) {
    manager->createEffect("moody", "probe", 0);
    manager->addNotifyOnSignal(5, "moody", "speed", "refuse");
    manager->addDeleteOnSignal(6, "moody");
    signal(5);
    EXPECT_EQ(gLog.back(), "gone moody");
    EXPECT_EQ(manager->findEffect("moody"), nullptr);
    signal(6);
    EXPECT_EQ(errors.logText(), "Module: Effect\r\nUnable to find effect 'moody' for deletion.\r\n");
}

TEST_F(TimelineTest, DeletingFromEitherSideLeavesBothLists) {
    OvEffectObject* e = manager->createEffect("shared", "probe", 0);
    ASSERT_NE(e, nullptr);
    manager->addDeleteOnSignal(9, "shared");
    signal(9);
    gLog.clear();
    // Updates and draws once after the delete, when a display still holding the effect would call
    // into a freed object.
    update(0.1f);
    display->renderLayers(nullptr, 0);
    EXPECT_TRUE(gLog.empty()) << "not in the layer any more";

    // The display deletes an effect whose update refuses: the manager forgets it.
    struct Refuser : Probe {
        using Probe::Probe;
        bool update(float) override { return false; }
    };
    OvEffectTemplate<Refuser>* refusing = new OvEffectTemplate<Refuser>("refuser");
    manager->registerType(refusing);
    ASSERT_NE(manager->createEffect("brief", "refuser", 0), nullptr);
    update(0.1f);
    EXPECT_EQ(manager->findEffect("brief"), nullptr);
}

TEST(EffectType, AttributesAndAges) {
    OvEffectTemplate<Probe> type("t");
    EXPECT_TRUE(type.addAttribute("speed", 1000));
    EXPECT_FALSE(type.addAttribute("SPEED", 1001));
    EXPECT_EQ(type.findAttribute("sPeEd"), 1000);
    // An id of 0 does not hold the name: adding "ghost" again succeeds, where the second "speed"
    // was refused.
    EXPECT_TRUE(type.addAttribute("ghost", 0));
    EXPECT_EQ(type.findAttribute("ghost"), 0);
    EXPECT_TRUE(type.addAttribute("ghost", 1002));
    // Declared after type, so it is destroyed first, while the type it was given still exists.
    // init() is not called, so it enters no display.
    Probe p(&type, "p");
    p.update(0.5f);
    p.update(0.25f);
    EXPECT_FLOAT_EQ(p.getAge(), 0.75f);
    EXPECT_TRUE(p.OvEffectObject::notify(5, "anything"));
    EXPECT_TRUE(p.OvEffectObject::render(nullptr));
}
