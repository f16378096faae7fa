// The shared interface templates (assets/templates/interface.json) as the flow fixture scene
// places them, driven through their buttons.

#include <gtest/gtest.h>

#include "game/flow/GameController.h"
#include "game/ui/Popup.h"
#include "game/ui/UIController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Loads the flow fixture scene and runs one frame, so the tests start with the first frame already
// behind them.
class FixtureWorld {
public:
    FixtureWorld() {
        std::string error;
        // A failed load is recorded with ADD_FAILURE because the fatal ASSERT macros cannot be
        // used in a constructor; the step below still runs.
        if (!t.engine.LoadScene(TH_SOURCE_DIR "/tests/e2e/fixtures/flow.scene.json", error)) {
            ADD_FAILURE() << error;
        }
        t.Step();
    }
    void Click(const std::string& button) { t.Get<Button>(button).Click(); }
    TestEngine t;
};

TEST(InterfaceTemplates, ThePlayButtonStartsTheGameThenClosesTheStartPopup) {
    FixtureWorld w;
    w.Click("PlayButton");
    const auto& lines = w.t.Log().Lines();
    // Only the two newest log lines are compared, so whatever was logged while loading does not
    // matter. Their order shows that the game starts before the popup closes.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"Start Game", "StartPopup: Close"}));
    EXPECT_TRUE(GameController::instance->IsGameStart());
    EXPECT_TRUE(w.t.Find("Overlay").IsActiveSelf());
}

TEST(InterfaceTemplates, TheWinPopupsButtonClosesItAndTheFaderClearsAtStart) {
    FixtureWorld w;
    // The alpha is still near 1 after the constructor's single frame, and exactly 0 a second
    // later.
    EXPECT_GT(w.t.Get<Image>("FaderImage").ImageColor().a, 0.9f);
    w.t.StepSeconds(1);
    EXPECT_EQ(w.t.Get<Image>("FaderImage").ImageColor().a, 0);
    w.t.Get<UIController>("UI").OpenWinPopup();
    w.t.Step();  // the panel starts fading in: its button can be pressed
    w.Click("ContinueButton");
    EXPECT_FALSE(w.t.Get<Popup>("WinPopup").IsOpen());
}

}  // namespace
}  // namespace th
