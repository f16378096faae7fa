#include <gtest/gtest.h>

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

}  // namespace
}  // namespace th
