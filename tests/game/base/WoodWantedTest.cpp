// A hero who walks into a plot that wants wood, holding none, is told so: the plot calls for
// wood and its cost label shakes and flushes red for a moment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/base/BaseFixtures.h"
#include "game/base/Building.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

// The viewer finds its canvas, its text and the hut's Building by "@id", while the tests look
// objects up by name, so both spellings matter. The text starts white, which gives the colour
// check a resting value of 1.
std::string CostLabel() {
    return R"({"id": "label", "name": "Label", "position": [0, 4, 0],
               "components": [{"type": "TargetBuildResCountViewer", "_canvas": "@labelCanvas/Canvas",
                               "_building": "@hut/Building", "_text": "@labelText/Text"}],
               "children": [{"id": "labelCanvas", "name": "LabelCanvas",
                             "components": [{"type": "Canvas", "mode": "world"}],
                             "children": [{"id": "labelText", "name": "LabelText",
                                           "components": [{"type": "Text", "color": [1, 1, 1, 1]}]}]}]})";
}

class WoodWantedTest : public ::testing::Test {
protected:
    WoodWantedTest() {
        t.Load(BaseScene({Ground(), Controller(), HutPopup(), Hut(), Hero("[12, 0, 0]"), CostLabel()}));
        t.Step();
        Game(t).GameStart();
    }
    // The names of the effects started since the last look.
    std::vector<std::string> Heard() {
        // Names are copied out before the record is cleared, so each call reports just what
        // started after the previous one.
        std::vector<std::string> names;
        for (const RecordingAudioBackend::Start& start : t.Speakers().Starts()) {
            names.emplace_back(t.Sound().Name(start.clip));
        }
        t.Speakers().Clear();
        return names;
    }
    void WalkIn(int frames = 2) {
        PutAt(t.Find("Hero"), {0, 0, 0});
        t.Step(frames);
    }
    void WalkOut() {
        PutAt(t.Find("Hero"), {12, 0, 0});
        t.Step(2);
    }
    float LabelSideways() { return t.Find("LabelCanvas").Transform().LocalPosition().x; }
    // Reads the green channel: white text turning red loses green, so 1 means at rest and anything
    // lower means tinted.
    float LabelRed() { return t.Get<Text>("LabelText").TextColor().g; }

    TestEngine t;
};

TEST_F(WoodWantedTest, WalkingInEmptyHandedCallsForWoodAndNudgesTheLabelOnce) {
    // Drops the sounds of loading and starting, so the next call covers the walk in alone.
    Heard();
    WalkIn();
    EXPECT_EQ(Heard(), std::vector<std::string>{"wood_wanted"});
    EXPECT_EQ(t.Get<Building>("Hut").GetWoodWantedCount(), 1);

    float widest = 0;
    // Each pass samples before it steps, so the first sample is the state WalkIn's two frames
    // left: the tint must already show then and last through all 20 samples. The absolute value
    // counts a swing to either side.
    for (int frame = 0; frame < 20; ++frame) {
        widest = std::max(widest, std::abs(LabelSideways()));
        EXPECT_LT(LabelRed(), 1) << "the number flushes red while it shakes";
        t.Step();
    }
    EXPECT_GT(widest, 0.1f) << "a shake a player sees";
    t.Step(20);
    EXPECT_EQ(LabelSideways(), 0) << "back at rest";
    EXPECT_EQ(LabelRed(), 1);
    // Covers the 40 frames stepped since the call was heard.
    EXPECT_TRUE(Heard().empty()) << "standing in the plot asks once";
}

TEST_F(WoodWantedTest, AHeroWithWoodOrAPlotThatTakesNoneIsNotNudged) {
    Game(t).AddWood(3);
    Heard();
    WalkIn(10);
    const std::vector<std::string> flowing = Heard();
    // Stops the test here when nothing sounded, since front() on an empty vector is undefined.
    ASSERT_FALSE(flowing.empty());
    EXPECT_EQ(flowing.front(), "build_step") << "the wood flows in instead";
    WalkOut();

    // Empties the hero's hands, so the running wave is what sets this second visit apart from the
    // first test.
    Game(t).SpendWood(Game(t).GetWoodCount());
    Game(t).WaveStart();  // no wood is taken during a fight
    t.Step();
    Heard();
    WalkIn();
    // Other effects may sound during a wave, so just this one name is ruled out.
    for (const std::string& name : Heard()) {
        EXPECT_NE(name, "wood_wanted");
    }
    // The count spans both visits, with wood and without.
    EXPECT_EQ(t.Get<Building>("Hut").GetWoodWantedCount(), 0);
}

}  // namespace
}  // namespace th
