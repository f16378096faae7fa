/*
 * Presses buttons by calling Click() directly, with no pointer input, and checks which presses get
 * through and what they set off. The fixture loads a small scene and steps one frame before each
 * test. Listeners append to the shared `calls`, so comparing it whole checks the number of calls
 * and their order together.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace th {
namespace {

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Load(R"({"objects": [
            {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
                {"name": "Play", "components": [{"type": "Button", "label": "Play"}]}]},
            {"name": "Panel", "components": [{"type": "Text"}]}]})");
        t.Step();
    }
    // Looked up by name on each call, so no reference is held across the second Load in the sound
    // test.
    Button& play() { return t.Get<Button>("Play"); }

    TestEngine t;
    std::vector<std::string> calls;
};

TEST_F(ButtonTest, ClickReachesListenersInOrderOnlyWhilePressable) {
    play().AddClickListener([this] { calls.push_back("first"); });
    play().AddClickListener([this] { calls.push_back("second"); });

    play().SetInteractable(false);
    play().Click();
    EXPECT_TRUE(calls.empty()) << "not interactable";

    play().SetInteractable(true);
    t.Find("Ui").SetActive(false);
    play().Click();
    EXPECT_TRUE(calls.empty()) << "hidden with its canvas";

    t.Find("Ui").SetActive(true);
    play().Click();
    // An exact match also shows that the two refused presses were not kept and delivered later.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ButtonTest, ListenerOfARemovedComponentIsNotCalled) {
    const Text& panel = t.Get<Text>("Panel");
    // The owner sits on another object than the button, so it can be destroyed while the button
    // lives on.
    play().AddClickListener(panel, [this] { calls.push_back("panel"); });
    play().AddClickListener([this] { calls.push_back("plain"); });
    play().Click();

    t.engine.Destroy(t.Find("Panel"));
    t.Step();
    play().Click();
    // The first press gives "panel" and "plain"; the second, after the panel is gone, adds only
    // "plain".
    EXPECT_EQ(calls, (std::vector<std::string>{"panel", "plain", "plain"}));
}

TEST_F(ButtonTest, AConditionIsAskedAtEveryLookAndPressAndFailsOnceItsOwnerIsGone) {
    bool affordable = false;
    play().AddClickListener([this] { calls.push_back("paid"); });
    // The condition reads the local by reference, so changing `affordable` changes the answer
    // without telling the button.
    play().SetInteractableWhile(t.Get<Text>("Panel"), [&] { return affordable; });
    EXPECT_FALSE(play().IsInteractable());
    play().Click();
    affordable = true;
    EXPECT_TRUE(play().IsInteractable()) << "without a frame between";
    play().Click();
    play().SetInteractable(false);
    EXPECT_FALSE(play().IsInteractable()) << "the flag still counts";
    // Switched back on so that the flag cannot be the reason for the refusal below; `affordable`
    // is still true as well, which leaves the missing owner.
    play().SetInteractable(true);

    t.engine.Destroy(t.Find("Panel"));
    t.Step();
    EXPECT_FALSE(play().IsInteractable());
    play().Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"paid"}));
}

// Every press that goes through is heard once, as an interface sound; a button may name
// another sound, or none.
TEST_F(ButtonTest, APressThatGoesThroughClicks) {
    t.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [{"type": "Button"}]},
        {"name": "Coin", "components": [{"type": "Button", "clickSound": "coin_pickup"}]},
        {"name": "Mute", "components": [{"type": "Button", "clickSound": ""}]}]}]})");
    t.Step();
    // Turns the recorded starts into clip names, checking on the way that each was started without
    // a position in the world.
    const auto heard = [this] {
        std::vector<std::string> names;
        for (const RecordingAudioBackend::Start& start : t.Speakers().Starts()) {
            EXPECT_FALSE(start.where.has_value());
            names.emplace_back(t.Sound().Name(start.clip));
        }
        return names;
    };
    play().SetInteractable(false);
    play().Click();
    t.Step();
    EXPECT_TRUE(heard().empty()) << "a press that does nothing makes no sound";

    play().SetInteractable(true);
    play().Click();
    t.Get<Button>("Coin").Click();
    t.Get<Button>("Mute").Click();
    t.Step();
    // "Play" names no sound and gives "click"; "Mute" has an empty name and adds nothing.
    EXPECT_EQ(heard(), (std::vector<std::string>{"click", "coin_pickup"}));
}

}  // namespace
}  // namespace th
