#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Writes every life step it receives to the debug log as "<label> <step>".
class LifeProbe : public Component {
public:
    void Describe(Fields& f) override {
        f("label", _label);
        f("spawnOnFrame", _spawnOnFrame);
        f("other", _other);
    }
    void OnCreate() override { Note("create"); }
    void OnFirstFrame() override { Note("first"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnFrame() override {
        Note("frame");
        if (_spawnOnFrame && !_spawned) {
            _spawned = true;
            SceneObject& child = World().CreateObject("Spawned");
            child.AddComponent<LifeProbe>();
        }
    }

    std::string _label;
    bool _spawnOnFrame = false;
    bool _spawned = false;
    Ref<LifeProbe> _other;

private:
    // A component added at run time has no label yet when it is created: it goes by its object's name.
    void Note(const char* step) { Log().Write((_label.empty() ? Object().Name() : _label) + " " + step); }
};

// Attaches a probe to its own object from the life step named by `addOn`.
class ProbeAdder : public Component {
public:
    void Describe(Fields& f) override { f("addOn", _addOn); }
    void OnCreate() override { AddProbeIn("create"); }
    void OnEnable() override { AddProbeIn("enable"); }
    void OnDisable() override { AddProbeIn("disable"); }

private:
    void AddProbeIn(std::string_view step) {
        if (_addOn == step) {
            _addOn.clear();
            Object().AddComponent<LifeProbe>();
        }
    }
    std::string _addOn;
};

// Notes the frame time it sees; optionally pauses the game in its frame step of one frame.
class ClockReader : public Component {
public:
    void Describe(Fields& f) override { f("pauseOnFrame", _pauseOnFrame); }
    void OnFrame() override {
        seen.push_back(Time().Delta());
        if (static_cast<int>(Time().FrameCount()) == _pauseOnFrame) {
            Time().SetScale(0);
        }
    }
    int _pauseOnFrame = 0;
    std::vector<float> seen;
};

// Sets up a probe from a device notification, as an ad callback would.
class NotifiedSpawner : public Component {
public:
    void OnFirstFrame() override {
        World().PostNotification([this] { World().CreateObject("Notified").AddComponent<LifeProbe>(); });
    }
};

// Attaches a probe to its own object as the object is being removed.
class LastWordAdder : public Component {
public:
    void OnRemove() override { Object().AddComponent<LifeProbe>(); }
};

// Switches its target object on in its frame step of frame `onFrame`.
class Waker : public Component {
public:
    void Describe(Fields& f) override {
        f("target", _target);
        f("onFrame", _onFrame);
    }
    void OnFrame() override {
        if (static_cast<int>(Time().FrameCount()) == _onFrame && _target) {
            _target->SetActive(true);
        }
    }

private:
    Ref<SceneObject> _target;
    int _onFrame = 0;
};

// Copies its template from its creation step, while its own batch is still coming to life.
class CreateStepCopier : public Component {
public:
    void Describe(Fields& f) override { f("copy", _copy); }
    void OnCreate() override { Instantiate(_copy, {}, Quat::Identity()); }

private:
    Template _copy;
};

// Per-frame work that a component inherits: the engine calls OnFrame only for types with
// per-frame work, and must see it through the base.
class FrameCounter : public Component {
public:
    void OnFrame() override { Log().Write(Object().Name() + " frame"); }
};
class InheritedFrameCounter final : public FrameCounter {};
// First-frame work only, inherited the same way.
class FirstFrameNoter : public Component {
public:
    void OnFirstFrame() override { Log().Write(Object().Name() + " first"); }
};
class InheritedFirstFrameNoter final : public FirstFrameNoter {};
// No per-frame work at all.
class Still final : public Component {};

std::vector<std::string> Lines(TestEngine& t) {
    std::vector<std::string> lines(t.Log().Lines().begin(), t.Log().Lines().end());
    t.Log().Clear();
    return lines;
}

class FrameOrder : public ::testing::Test {
protected:
    FrameOrder() {
        t.engine.ComponentTypes().Register<LifeProbe>("LifeProbe");
        t.engine.ComponentTypes().Register<ProbeAdder>("ProbeAdder");
        t.engine.ComponentTypes().Register<ClockReader>("ClockReader");
        t.engine.ComponentTypes().Register<NotifiedSpawner>("NotifiedSpawner");
        t.engine.ComponentTypes().Register<InheritedFrameCounter>("InheritedFrameCounter");
        t.engine.ComponentTypes().Register<InheritedFirstFrameNoter>("InheritedFirstFrameNoter");
        t.engine.ComponentTypes().Register<Still>("Still");
        t.engine.ComponentTypes().Register<Waker>("Waker");
        t.engine.ComponentTypes().Register<LastWordAdder>("LastWordAdder");
        t.engine.ComponentTypes().Register<CreateStepCopier>("CreateStepCopier");
    }
    TestEngine t;
};

constexpr const char* kTwoProbes = R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "LifeProbe", "label": "a", "other": "@b/LifeProbe"}]},
    {"id": "b", "name": "B", "components": [{"type": "LifeProbe", "label": "b"}],
     "children": [{"id": "c", "name": "C", "components": [{"type": "LifeProbe", "label": "c"}]}]}
]})";

TEST_F(FrameOrder, LoadCreatesInFileOrderThenFirstFramesPrecedeFrameSteps) {
    t.Load(kTwoProbes);
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"a create", "b create", "c create", "a enable", "b enable",
                                                  "c enable"}));
    t.Step();
    EXPECT_EQ(Lines(t),
              (std::vector<std::string>{"a first", "b first", "c first", "a frame", "b frame", "c frame"}));
    t.Step();
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"a frame", "b frame", "c frame"}));
}

TEST_F(FrameOrder, ComponentCreatedDuringFrameIsCreatedAtOnceAndFirstFramedNextFrame) {
    t.Load(
        R"({"objects": [{"name": "A", "components": [{"type": "LifeProbe", "label": "a", "spawnOnFrame": true}]}]})");
    Lines(t);
    t.Step();
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"a first", "a frame", "Spawned create", "Spawned enable"}));
    t.Step();
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"Spawned first", "a frame", "Spawned frame"}));
}

TEST_F(FrameOrder, AComponentCreatedByANotificationGetsItsFirstFrameNextFrame) {
    t.Load(R"({"objects": [{"name": "A", "components": [{"type": "NotifiedSpawner"}]}]})");
    t.Step();
    Lines(t);
    t.Step();
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"Notified create", "Notified enable"}));
    t.Step();
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"Notified first", "Notified frame"}));
}

// A scale set in the middle of a frame must not split the frame: the readers before and after
// the one that sets it, and the sequences, see the same frame time; the new scale comes next frame.
TEST_F(FrameOrder, TheFrameTimeIsFixedAtTheStartOfTheFrame) {
    t.Load(R"({"objects": [
        {"name": "Before", "components": [{"type": "ClockReader"}]},
        {"name": "Pauser", "components": [{"type": "ClockReader", "pauseOnFrame": 2}]},
        {"name": "After", "components": [{"type": "ClockReader"}]}]})");
    t.Step(1, 0.25f);
    const double gameTimeBefore = t.engine.Time().GameTime();
    t.Step(1, 0.25f);
    EXPECT_EQ(t.Get<ClockReader>("Before").seen, (std::vector<float>{0.25f, 0.25f}));
    EXPECT_EQ(t.Get<ClockReader>("After").seen, (std::vector<float>{0.25f, 0.25f}));
    EXPECT_DOUBLE_EQ(t.engine.Time().GameTime() - gameTimeBefore, 0.25);
    t.Step(1, 0.25f);
    EXPECT_EQ(t.Get<ClockReader>("Before").seen.back(), 0.0f);
    EXPECT_EQ(t.engine.Time().Delta(), 0.0f);
}

// A component attached by a removal step goes with its object, out of every frame list.
TEST_F(FrameOrder, AComponentAttachedWhileItsObjectIsRemovedGoesWithIt) {
    t.Load(R"({"objects": [{"name": "A", "components": [{"type": "LastWordAdder"}]},
                           {"name": "B", "components": [{"type": "LifeProbe", "label": "b"}]}]})");
    t.Step();
    t.engine.Destroy(t.Find("A"));
    t.Step();
    Lines(t);
    t.Step(2);
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"b frame", "b frame"}));
    EXPECT_EQ(t.engine.FindByName("A"), nullptr);
}

TEST_F(FrameOrder, RemovalTakesEffectAtEndOfFrameAndRefsReadEmpty) {
    t.Load(kTwoProbes);
    t.Step();
    LifeProbe& a = t.Get<LifeProbe>("A");
    ASSERT_TRUE(a._other);
    a.Destroy(t.Find("B"));
    EXPECT_TRUE(a._other) << "removal waits for the end of the frame";
    t.Step();
    EXPECT_FALSE(a._other);
    EXPECT_EQ(t.engine.FindByName("B"), nullptr);
    EXPECT_EQ(t.engine.FindByName("C"), nullptr) << "children go with their parent";
    Lines(t);
    t.Step();
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"a frame"}));
}

TEST_F(FrameOrder, InactiveSubtreeGetsNoFrameStepsAndIsEnabledWhenItReturns) {
    t.Load(kTwoProbes);
    t.Step();
    Lines(t);
    t.Find("B").SetActive(false);
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"b disable", "c disable"}));
    EXPECT_FALSE(t.Find("C").IsActiveInHierarchy());
    t.Step(3);
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"a frame", "a frame", "a frame"}));
    t.Find("B").SetActive(true);
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"b enable", "c enable"}));
    t.Step();
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"a frame", "b frame", "c frame"}));
}

TEST_F(FrameOrder, ObjectCreatedInactiveWaitsForItsFirstFrameUntilActive) {
    t.Load(
        R"({"objects": [{"name": "A", "active": false, "components": [{"type": "LifeProbe", "label": "a"}]}]})");
    t.Step(2);
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"a create"}));
    t.Find("A").SetActive(true);
    t.Step();
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"a enable", "a first", "a frame"}));
}

// Components that have waited many frames on switched-off objects still get their first frame
// in the frame after they are switched on, however that happened: by another component's frame
// step, from outside the frame, or while their object waits to be removed (which has no enable
// step to tell of it).
TEST_F(FrameOrder, LongWaitersGetTheirFirstFrameAfterAnyWakening) {
    t.Load(R"({"objects": [
        {"id": "a", "name": "A", "active": false, "components": [{"type": "LifeProbe", "label": "a"}]},
        {"id": "b", "name": "B", "active": false, "components": [{"type": "LifeProbe", "label": "b"}]},
        {"id": "c", "name": "C", "active": false, "components": [{"type": "LifeProbe", "label": "c"}]},
        {"name": "W", "components": [{"type": "Waker", "target": "@b", "onFrame": 4}]}]})");
    t.Step(3);
    Lines(t);
    t.Step();
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"b enable"}));
    t.Step();
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"b first", "b frame"}));

    t.Step(3);
    t.Find("A").SetActive(true);
    Lines(t);
    t.Step();
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"a first", "a frame", "b frame"}));

    t.Step(3);
    SceneObject& c = t.Find("C");
    t.engine.Destroy(c);
    c.SetActive(true);
    Lines(t);
    t.Step();
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"c first", "a frame", "b frame", "c frame"}));
    EXPECT_EQ(t.engine.FindByName("C"), nullptr);
}

// A component attached to a live object gets its creation (and enable) step at once; the step
// of a sibling that attached it must not hand it the same steps a second time.
TEST_F(FrameOrder, AComponentAttachedByASiblingsLifeStepGetsEachStepOnce) {
    struct Case {
        const char* addOn;
        bool switchOff;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"create", false, {"A create", "A enable"}},
        {"enable", false, {"A create", "A enable"}},
        {"disable", true, {"A create"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addOn);
        t.Load(std::string(R"({"objects": [{"name": "A", "components": [{"type": "ProbeAdder", "addOn": ")") +
               c.addOn + R"("}]}]})");
        if (c.switchOff) {
            t.Find("A").SetActive(false);
        }
        EXPECT_EQ(Lines(t), c.expected);
    }
}

// Components without per-frame or first-frame work are left out of those steps; the others
// keep their creation order whichever way they were made.
TEST_F(FrameOrder, FrameWorkInheritedFromABaseKeepsItsPlaceAmongTheFrameSteps) {
    t.Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Still"}, {"type": "InheritedFrameCounter"}]},
        {"name": "B", "components": [{"type": "LifeProbe", "label": "b"}, {"type": "Still"}]},
        {"name": "D", "components": [{"type": "InheritedFirstFrameNoter"}, {"type": "Still"}]}]})");
    t.engine.CreateObject("C").AddComponent<InheritedFrameCounter>();
    Lines(t);
    t.Step(2);
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"b first", "D first", "A frame", "b frame", "C frame",
                                                  "A frame", "b frame", "C frame"}));
}

// A copy made by a creation step comes to life whole, there and then; the batch it interrupted
// then carries on with its own objects, each getting its steps once.
TEST_F(FrameOrder, ACopyMadeByACreationStepComesToLifeWithinTheBatchThatMadeIt) {
    t.Load(R"({"templates": {
        "outer": {"name": "Outer", "components": [{"type": "LifeProbe", "label": "outer"},
                                                  {"type": "CreateStepCopier", "copy": "inner"}],
                  "children": [{"name": "OuterChild", "components": [{"type": "LifeProbe", "label": "outer child"}]}]},
        "inner": {"name": "Inner", "components": [{"type": "LifeProbe", "label": "inner"}],
                  "children": [{"name": "InnerChild", "components": [{"type": "LifeProbe", "label": "inner child"}]}]}},
        "objects": []})");
    Lines(t);
    const std::vector<std::string> expected{"outer create", "inner create",       "inner child create",
                                            "inner enable", "inner child enable", "outer child create",
                                            "outer enable", "outer child enable"};
    for (int copy = 0; copy < 3; ++copy) {
        SCOPED_TRACE(copy);
        ASSERT_TRUE(t.engine.Instantiate(t.engine.FindTemplate("outer"), {}, Quat::Identity()));
        EXPECT_EQ(Lines(t), expected);
    }
    t.Step();
    const std::vector<std::string> frame = Lines(t);
    EXPECT_EQ(std::count_if(frame.begin(), frame.end(),
                            [](const std::string& line) { return line.ends_with(" first"); }),
              12)
        << "each of the twelve probes has its first frame once";
}

}  // namespace
}  // namespace th
