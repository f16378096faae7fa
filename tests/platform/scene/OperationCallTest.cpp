// A button's onClick in scene files: operations that components register beside their fields,
// bound when the scene is loaded.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"
#include "support/TestEngine.h"

namespace th {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Writes "<object name> <operation>" on the log for each of its two operations.
class Lamp final : public Component {
public:
    // Fields and operations go through the same Describe but stay apart: a call naming
    // "brightness" is refused below. Each operation captures `this`, so it acts on the lamp that
    // described it and logs that object's name, which is how the tests tell copies apart.
    void Describe(Fields& f) override {
        f("brightness", brightness);
        f.Call("TurnOn", [this] { Log().Write(Object().Name() + " TurnOn"); });
        f.Call("TurnOff", [this] { Log().Write(Object().Name() + " TurnOff"); });
    }
    float brightness = 1;
};

class OperationCallTest : public ::testing::Test {
protected:
    // Lamp has to be registered before a test loads a scene, or the loader would refuse its type
    // as unknown.
    OperationCallTest() { t.engine.ComponentTypes().Register<Lamp>("Lamp"); }

    // Keeps the log lines that contain "Turn", in the order written, so other log lines do not
    // disturb the comparisons. An object whose own name contains "Turn" would pass the filter too.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const std::string& line : t.Log().Lines()) {
            if (line.find("Turn") != std::string::npos) {
                calls.push_back(line);
            }
        }
        return calls;
    }

    TestEngine t;
};

// Porch is listed twice around Hall, so grouping calls by target or dropping repeats would change
// the expected list.
TEST_F(OperationCallTest, AClickCallsTheListedOperationsInOrder) {
    t.Load(R"({"objects": [
        {"id": "hall", "name": "Hall", "components": [{"type": "Lamp"}]},
        {"id": "porch", "name": "Porch", "components": [{"type": "Lamp"}]},
        {"name": "Switch", "components": [{"type": "Button", "onClick": [
            {"target": "@porch/Lamp", "call": "TurnOff"}, {"target": "@hall/Lamp", "call": "TurnOn"},
            {"target": "@porch/Lamp", "call": "TurnOn"}]}]}]})");
    t.Get<Button>("Switch").Click();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Porch TurnOff", "Hall TurnOn", "Porch TurnOn"}));

    // A removed target is no longer called; the others still are.
    t.engine.Destroy(t.Find("Porch"));
    t.Step();
    // Drops the first click's three lines, which Calls would otherwise return again.
    t.Log().Clear();
    t.Get<Button>("Switch").Click();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Hall TurnOn"}));
}

// Both placements share the template's id "lamp", so "@lamp/Lamp" must resolve within the copy
// that holds the button. Clicking the switch in B therefore logs "B TurnOn"; a link to A's lamp
// would log "A TurnOn".
TEST_F(OperationCallTest, ACopiedButtonCallsIntoItsOwnCopy) {
    t.Load(R"({"objects": [
        {"id": "a", "template": "lampWithSwitch", "name": "A"},
        {"id": "b", "template": "lampWithSwitch", "name": "B"}],
      "templates": {"lampWithSwitch": {"id": "lamp", "components": [{"type": "Lamp"}],
        "children": [{"name": "Switch", "components": [{"type": "Button",
          "onClick": [{"target": "@lamp/Lamp", "call": "TurnOn"}]}]}]}}})");
    // Both switches are named Switch, so the name cannot tell them apart; this one is reached as
    // the first child of B.
    Button* second = t.Find("B").Transform().Children()[0]->Object().GetComponent<Button>();
    second->Click();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B TurnOn"}));
}

// One refused onClick value: `what` labels the trace, `onClick` is raw JSON pasted into the scene,
// `pointer` is the path below the button component, and `problem` is a part of the expected
// message.
struct BadCall {
    const char* what;
    const char* onClick;
    const char* pointer;
    const char* problem;
};

TEST_F(OperationCallTest, AnUnknownTargetTypeOrOperationRefusesTheScene) {
    // A missing key is reported at the path it would have had, and an extra key at its own path.
    const BadCall rows[] = {
        {"unknown target", R"([{"target": "@attic/Lamp", "call": "TurnOn"}])", "/onClick/0/target",
         "no object with id \"attic\""},
        {"unknown type", R"([{"target": "@hall/Lantern", "call": "TurnOn"}])", "/onClick/0/target",
         "unknown component type \"Lantern\""},
        {"type the target lacks", R"([{"target": "@hall/Button", "call": "TurnOn"}])", "/onClick/0/target",
         "object \"hall\" has no Button component"},
        {"unknown operation", R"([{"target": "@hall/Lamp", "call": "Dim"}])", "/onClick/0/call",
         "Lamp has no operation \"Dim\""},
        {"a setting is no operation", R"([{"target": "@hall/Lamp", "call": "brightness"}])",
         "/onClick/0/call", "Lamp has no operation \"brightness\""},
        {"object reference", R"([{"target": "@hall", "call": "TurnOn"}])", "/onClick/0/target",
         "expected a component reference \"@id/Type\""},
        {"missing call", R"([{"target": "@hall/Lamp"}])", "/onClick/0/call", "missing required value"},
        {"missing target", R"([{"call": "TurnOn"}])", "/onClick/0/target", "missing required value"},
        {"extra key", R"([{"target": "@hall/Lamp", "call": "TurnOn", "args": [1]}])", "/onClick/0/args",
         "unknown field of an operation call"},
        {"not a list", R"({"target": "@hall/Lamp", "call": "TurnOn"})", "/onClick", "expected a list"},
        {"not an entry", R"(["TurnOn"])", "/onClick/0", "expected an operation call"},
    };
    for (const BadCall& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string error =
            t.LoadError(R"({"objects": [{"id": "hall", "components": [{"type": "Lamp"}]},
                {"components": [{"type": "Button", "onClick": )" +
                            std::string(row.onClick) + "}]}]}",
                        "bad.scene.json");
        // For the first row the start is "bad.scene.json:
        // /objects/1/components/0/onClick/0/target: ". The closing colon and space pin the whole
        // pointer, so an expected "/onClick" does not match an error at "/onClick/0".
        EXPECT_THAT(error,
                    StartsWith(std::string("bad.scene.json: /objects/1/components/0") + row.pointer + ": "));
        EXPECT_THAT(error, HasSubstr(row.problem));
    }
}

}  // namespace
}  // namespace th
