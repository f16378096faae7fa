#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerOwner.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Logs "<own object> enter|exit <other object>" for every trigger event it receives.
class TriggerProbe : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

private:
    // The receiver's name comes first, so when two triggers overlap the log still tells which of
    // them was told about the other.
    void Note(const char* what, Collider& other) {
        Log().Write(Object().Name() + " " + what + " " + other.Object().Name());
    }
};

using Lines = std::vector<std::string>;

// A 2x2x2 trigger zone at the origin and a ball of radius 0.5 at `walkerX`. Both carry probes,
// so an event sent to the wrong side shows. The pickup far away has a solid and a trigger
// collider on one object: it must never report itself.
std::string ZoneScene(float walkerX) {
    // The pad is only a template: it takes no part in the scene until a test instantiates it, and
    // its probe is copied along with its trigger.
    return R"({"objects": [
        {"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
                                        {"type": "TriggerProbe"}]},
        {"name": "Walker", "position": [)" +
           std::to_string(walkerX) + R"(, 0, 0],
         "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "TriggerProbe"}]},
        {"name": "Pickup", "position": [20, 0, 0],
         "components": [{"type": "SphereCollider", "radius": 0.3},
                        {"type": "SphereCollider", "radius": 1, "isTrigger": true}, {"type": "TriggerProbe"}]}
    ], "templates": {"pad": {"name": "Pad", "components": [
        {"type": "SphereCollider", "radius": 1, "isTrigger": true}, {"type": "TriggerProbe"}]}}})";
}

// One scene with probes registered; StepAndTake steps a frame and returns its events.
struct ZoneWorld {
    // The probe type must be registered before the load, as the scene creates its probes by type
    // name.
    explicit ZoneWorld(float walkerX) {
        t.engine.ComponentTypes().Register<TriggerProbe>("TriggerProbe");
        t.Load(ZoneScene(walkerX));
    }

    Lines StepAndTake() {
        // Drops what loading or the changes since the last step wrote, so that the result holds
        // this step's lines alone.
        t.Log().Clear();
        t.Step();
        Lines lines(t.Log().Lines().begin(), t.Log().Lines().end());
        t.Log().Clear();
        return lines;
    }

    TestEngine t;
};

TEST(TriggerEvents, WalkingInAndOutEntersOnceAndExitsOnce) {
    ZoneWorld w(5);
    struct Frame {
        float walkerX;
        Lines events;
    };
    const Frame frames[] = {
        {5, {}},
        {1.6f, {}},
        {1.4f, {"Zone enter Walker"}},
        {0, {}},
        {-1.4f, {}},
        {-1.6f, {"Zone exit Walker"}},
        {-5, {}},
        {-1.4f, {"Zone enter Walker"}},
        {8, {"Zone exit Walker"}},  // gone at one leap: nowhere near the zone by now
        {0.5f, {"Zone enter Walker"}},
    };
    for (const Frame& frame : frames) {
        w.t.Find("Walker").Transform().SetPosition({frame.walkerX, 0, 0});
        EXPECT_EQ(w.StepAndTake(), frame.events) << "walker at x = " << frame.walkerX;
    }
}

// A trigger that stands still is searched again only on the layers where something changed; what
// stays put on the other layers stays overlapping, and a change on any layer is seen.
TEST(TriggerEvents, AStillTriggerKeepsWhatStaysAndSeesWhatMovesOnAnyLayer) {
    ZoneWorld w(5);
    w.t.engine.ComponentTypes().Register<LayerOwner>("LayerOwner");
    // The guard sits on layer 1, LayerOwner's default, and the walker has no owner and so is on
    // layer 0. That lets each frame below change one layer while the other stands still.
    SceneObject& guard = w.t.engine.CreateObject("Guard");
    guard.AddComponent<LayerOwner>();
    guard.AddComponent<SphereCollider>();
    struct Frame {
        Vec3 guard;
        float walkerX;
        Lines events;
    };
    // In the second frame only the walker moves, from 5 to 4, still outside; the guard must not be
    // lost or entered again. The fourth moves the guard within the zone, and the fifth takes it
    // out while the walker stays in.
    const Frame frames[] = {
        {{0, 0, 0}, 5, {"Zone enter Guard"}},     {{0, 0, 0}, 4, {}},
        {{0, 0, 0}, 1.4f, {"Zone enter Walker"}}, {{0, 0, 0.5f}, 1.4f, {}},
        {{0, 0, 5}, 1.4f, {"Zone exit Guard"}},   {{0, 0, 5}, 5, {"Zone exit Walker"}},
        {{0, 0, 0}, 5, {"Zone enter Guard"}},
    };
    for (const Frame& frame : frames) {
        guard.Transform().SetPosition(frame.guard);
        w.t.Find("Walker").Transform().SetPosition({frame.walkerX, 0, 0});
        EXPECT_EQ(w.StepAndTake(), frame.events)
            << "guard at z = " << frame.guard.z << ", walker at x = " << frame.walkerX;
    }
}

// A walker far from every zone is not looked at by the zones again while it stays within the
// room its box is filed with; a zone that comes up beside it must undo that, or the walker's
// next small step into the zone goes unseen.
TEST(TriggerEvents, AZoneThatComesBesideAWalkerSeesItsNextSmallStepIn) {
    ZoneWorld w(5);
    struct Frame {
        float zoneX;
        float walkerX;
        Lines events;
    };
    const Frame frames[] = {
        {0, 5, {}},
        {0, 5.1f, {}},     // filed afresh, with room, and nowhere near a zone
        {3.3f, 5.1f, {}},  // the zone reaches into that room, not to the walker
        {3.3f, 4.75f, {"Zone enter Walker"}},
    };
    for (const Frame& frame : frames) {
        w.t.Find("Zone").Transform().SetPosition({frame.zoneX, 0, 0});
        w.t.Find("Walker").Transform().SetPosition({frame.walkerX, 0, 0});
        EXPECT_EQ(w.StepAndTake(), frame.events)
            << "zone at x = " << frame.zoneX << ", walker at x = " << frame.walkerX;
    }
}

TEST(TriggerEvents, ExitsComeBeforeEntersThenCreationOrder) {
    ZoneWorld w(5);
    SceneObject& second = w.t.engine.CreateObject("Second");
    second.Transform().SetPosition({5, 0, 0});
    second.AddComponent<SphereCollider>();
    SceneObject& third = w.t.engine.CreateObject("Third");
    third.AddComponent<SphereCollider>();
    // Third starts at the origin and so enters, while Second waits outside at x = 5.
    EXPECT_EQ(w.StepAndTake(), (Lines{"Zone enter Third"}));

    // The moves are made in the reverse of the expected order: Second is moved in before the
    // walker, yet the walker was created first and enters first. Third's exit leads although it is
    // the newest object.
    third.Transform().SetPosition({5, 0, 0});
    second.Transform().SetPosition({0, 0, 0});
    w.t.Find("Walker").Transform().SetPosition({0, 0, 0});
    EXPECT_EQ(w.StepAndTake(), (Lines{"Zone exit Third", "Zone enter Walker", "Zone enter Second"}));
}

// One way to switch a side of the overlap off and on, either the collider itself or its whole
// object. Each case must give the same events.
struct SwitchCase {
    const char* what;
    std::function<void(TestEngine&, bool on)> set;
};

const SwitchCase kSwitchCases[] = {
    {"the trigger collider", [](TestEngine& t, bool on) { t.Get<Collider>("Zone").SetEnabled(on); }},
    {"the walker's collider", [](TestEngine& t, bool on) { t.Get<Collider>("Walker").SetEnabled(on); }},
    {"the trigger's object", [](TestEngine& t, bool on) { t.Find("Zone").SetActive(on); }},
    {"the walker's object", [](TestEngine& t, bool on) { t.Find("Walker").SetActive(on); }},
};

TEST(TriggerEvents, SwitchingEitherSideOffExitsAndOnAgainEntersWhileOverlapping) {
    for (const SwitchCase& c : kSwitchCases) {
        SCOPED_TRACE(c.what);
        ZoneWorld w(0);
        EXPECT_EQ(w.StepAndTake(), (Lines{"Zone enter Walker"}));
        c.set(w.t, false);
        EXPECT_EQ(w.StepAndTake(), (Lines{"Zone exit Walker"}));
        // The exit is reported once; a side that stays off adds nothing in later frames.
        EXPECT_EQ(w.StepAndTake(), Lines{});
        c.set(w.t, true);
        EXPECT_EQ(w.StepAndTake(), (Lines{"Zone enter Walker"}));
        // Off and on again within one frame: still overlapping, so nothing to report.
        c.set(w.t, false);
        c.set(w.t, true);
        EXPECT_EQ(w.StepAndTake(), Lines{});
    }
}

TEST(TriggerEvents, CollidersCreatedAlreadyOverlappingEnterOnTheNextStep) {
    ZoneWorld w(0);
    EXPECT_EQ(w.StepAndTake(), (Lines{"Zone enter Walker"})) << "loaded overlapping";

    w.t.engine.CreateObject("Newcomer").AddComponent<SphereCollider>();
    EXPECT_EQ(w.StepAndTake(), (Lines{"Zone enter Newcomer"})) << "collider added at run time";

    // Two triggers that overlap report each other, hence both Zone enter Pad and Pad enter Zone.
    // The zone stays silent about Walker and Newcomer, which it had already entered, while the pad
    // meets them for the first time and lists them in creation order.
    w.t.engine.Instantiate(w.t.engine.FindTemplate("pad"), {0, 0, 0}, Quat::Identity());
    EXPECT_EQ(w.StepAndTake(),
              (Lines{"Zone enter Pad", "Pad enter Zone", "Pad enter Walker", "Pad enter Newcomer"}))
        << "trigger copied onto standing colliders, the zone among them";
}

// The objects destroyed within one frame and the events that same frame must give. Once the
// trigger is gone nobody is left to be told, so removing both sides is as silent as removing the
// trigger alone.
struct RemovalCase {
    const char* what;
    std::vector<const char*> removed;
    Lines events;
};

const RemovalCase kRemovalCases[] = {
    {"the walker", {"Walker"}, {"Zone exit Walker"}},
    {"the trigger", {"Zone"}, {}},
    {"both", {"Zone", "Walker"}, {}},
};

TEST(TriggerEvents, RemovingTheOtherColliderExitsAndRemovingTheTriggerReportsNothing) {
    for (const RemovalCase& c : kRemovalCases) {
        SCOPED_TRACE(c.what);
        ZoneWorld w(0);
        EXPECT_EQ(w.StepAndTake(), (Lines{"Zone enter Walker"}));
        for (const char* name : c.removed) {
            w.t.engine.Destroy(w.t.Find(name));
        }
        EXPECT_EQ(w.StepAndTake(), c.events);
        // A further step shows that the removed pair leaves nothing behind to report later.
        EXPECT_EQ(w.StepAndTake(), Lines{});
    }
}

// Exits that removals cause come at the end of the frame, before the removed objects are freed,
// in the step's own order (trigger by trigger, then by the other collider's creation) whatever
// the order of the removals.
TEST(TriggerEvents, ExitsCausedByRemovalsComeInTheStepsOrder) {
    ZoneWorld w(0);
    w.t.engine.Instantiate(w.t.engine.FindTemplate("pad"), {0, 0, 0}, Quat::Identity());
    w.t.engine.CreateObject("Second").AddComponent<SphereCollider>();
    // Uses up the enter events, so the next step holds only the exits.
    w.StepAndTake();
    // Second is destroyed before Walker, the opposite of creation order, so exits sent in order of
    // removal would fail the comparison.
    w.t.engine.Destroy(w.t.Find("Second"));
    w.t.engine.Destroy(w.t.Find("Walker"));
    EXPECT_EQ(w.StepAndTake(),
              (Lines{"Zone exit Walker", "Zone exit Second", "Pad exit Walker", "Pad exit Second"}));
}

TEST(TriggerEvents, TriggerRidingAFallingBodyEntersWhatItLandsBeside) {
    TestEngine t;
    t.engine.ComponentTypes().Register<TriggerProbe>("TriggerProbe");
    t.Load(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Post", "position": [0.8, 0.5, 0], "components": [{"type": "BoxCollider"}]},
        {"name": "Pickup", "position": [0, 5, 0], "components": [
            {"type": "SphereCollider", "radius": 0.2}, {"type": "RigidBody"},
            {"type": "SphereCollider", "radius": 0.5, "isTrigger": true}, {"type": "TriggerProbe"}]}]})");
    t.Log().Clear();
    // Half a second of falling covers about 0.5 * 9.81 * 0.25 = 1.2 m, so the trigger's lowest
    // point is still more than 3 m up.
    t.StepSeconds(0.5f);
    EXPECT_TRUE(t.Log().Lines().empty()) << "still falling";
    t.StepSeconds(2);
    // Ground was created before Post, so entering both in one step would list Ground first. Post
    // leads because the falling trigger reaches its raised side in an earlier step. The pickup's
    // own solid sphere must not appear.
    EXPECT_EQ(Lines(t.Log().Lines().begin(), t.Log().Lines().end()),
              (Lines{"Pickup enter Post", "Pickup enter Ground"}));
}

}  // namespace
}  // namespace th
