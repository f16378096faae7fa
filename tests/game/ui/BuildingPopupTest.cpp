// The barrack, fort and shop popups on the shared base templates: labels, prices, the upgrade
// buttons and the shop's trades.

#include <gtest/gtest.h>

#include "game/base/BaseFixtures.h"
#include "game/base/Building.h"
#include "game/services/AdsModule.h"
#include "game/services/AdsReward.h"
#include "game/ui/Popup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

// One popup panel: a Popup with `component` beside it, its children the labels and buttons.
std::string Panel(const std::string& id, const std::string& component, const std::string& children) {
    // The id doubles as the object's name, so one string serves both the "@id/Component"
    // references in the scene text and the lookups by name in the tests. `component` has to be a
    // whole JSON object and `children` a comma-separated list without its own brackets, because
    // both are pasted in as they are.
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "parent": "@ui", "active": false,
               "components": [{"type": "Popup"}, )" +
           component + R"(], "children": [)" + children + "]}";
}

std::string Label(const std::string& id) {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [{"type": "Text"}]})";
}

std::string ButtonNamed(const std::string& id) {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [{"type": "Button"}]})";
}

// Upgrade popup settings of the labels and buttons named after `prefix`.
std::string UpgradeFields(const std::string& prefix) {
    // Each raw string stops right after an "@" so that the prefix completes the reference: "b"
    // gives "_levelNumberTextField": "@bLevel/Text". The result has no comma at either end and no
    // closing brace; the caller supplies them.
    return R"("_levelNumberTextField": "@)" + prefix + R"(Level/Text", "_levelUpCostTextField": "@)" +
           prefix + R"(Cost/Text", "_levelUpButton": "@)" + prefix +
           R"(Up/Button", "_adsLevelUpButton": "@)" + prefix + R"(AdUp/Button", "_closePopupButton": "@)" +
           prefix + R"(Close/Button")";
}

// The ids built here must match the references in UpgradeFields for the same prefix. Count is the
// exception: the panel's own settings name it, as "@bCount/Text" or "@fCount/Text", because the
// two popups keep that label under different fields.
std::string UpgradeChildren(const std::string& prefix) {
    return Label(prefix + "Level") + ", " + Label(prefix + "Cost") + ", " + Label(prefix + "Count") + ", " +
           ButtonNamed(prefix + "Up") + ", " + ButtonNamed(prefix + "AdUp") + ", " +
           ButtonNamed(prefix + "Close");
}

// A barrack and a fort standing at level 1 (base cost 10), the fort's gates at 20.2 hit points
// plus 100 per level, a shop, and their popups on a canvas; `gold` stored at the start.
class PopupWorld {
public:
    explicit PopupWorld(int gold = 0, const std::string& more = "") {
        // Stored before the scene is loaded, so the game starts with this gold as its total and
        // not as something earned in the current play-through.
        t.Prefs().SetInt("Money", gold);
        std::vector<std::string> objects{
            Ground(),
            R"({"id": "progress", "name": "Progress", "components": [{"type": "GameVariables"}]})",
            Controller(R"("_gameVariables": "@progress/GameVariables")"),
            Placed("barrack", "barrack", "[-10, 0, 10]", R"({"Building": {"_startLevel": 1}})"),
            Placed("fort", "fort", "[0, 0, -10]",
                   R"({"Building": {"_startLevel": 1}, "Fort": {"_startHp": 20.2, "_levelBonusHp": 100}})"),
            Placed("shop", "shop", "[10, 0, 10]", R"({"Building": {"_startLevel": 1}})"),
            R"({"id": "ui", "name": "Ui", "components": [{"type": "Canvas"}]})",
            Panel(
                "BarrackPanel",
                R"({"type": "BarrackPopup", "_barrack": "@barrack/Barrack", "_wariorsCountTextField": "@bCount/Text", )" +
                    UpgradeFields("b") + "}",
                UpgradeChildren("b")),
            Panel("FortPanel",
                  R"({"type": "FortPopup", "_fort": "@fort/Fort", "_armorCountTextField": "@fCount/Text", )" +
                      UpgradeFields("f") + "}",
                  UpgradeChildren("f")),
            Panel(
                "ShopPanel",
                R"({"type": "ShopPopup", "_buyGoldButton": "@buyGold/Button", "_buyWoodButton": "@buyWood/Button",
                      "_closePopupButton": "@shopClose/Button"})",
                ButtonNamed("buyGold") + ", " + ButtonNamed("buyWood") + ", " + ButtonNamed("shopClose")),
        };
        // `more` is one JSON object without a leading comma, since it becomes an element of its
        // own in the list. An empty string means no extra object and must not be added as an
        // element.
        if (!more.empty()) {
            objects.push_back(more);
        }
        t.Load(BaseScene(objects));
        t.Step();
    }
    GameController& game() { return Game(t); }
    std::string text(const std::string& name) { return t.Get<Text>(name).Value(); }
    Button& button(const std::string& name) { return t.Get<Button>(name); }
    Building& building(const std::string& name) { return t.Get<Building>(name); }
    Popup& popup(const std::string& name) { return t.Get<Popup>(name); }
    // Opens the panel and runs one frame, so the labels and button states can be read afterwards.
    // A test that needs the moment before that frame calls OpenPopup itself.
    void Open(const std::string& panel) {
        popup(panel).OpenPopup();
        t.Step();
    }
    TestEngine t;
};

TEST(BuildingPopups, BothShowTheirLevelPriceAndWhatTheBuildingGives) {
    PopupWorld w;
    w.Open("BarrackPanel");
    w.Open("FortPanel");
    EXPECT_EQ(w.text("bLevel"), "1 lvl");
    EXPECT_EQ(w.text("fLevel"), "lvl 1");
    EXPECT_EQ(w.text("bCost"), "10") << "a building that starts at level 1 asks the base cost";
    EXPECT_EQ(w.text("fCost"), "10");
    // At level 1 this is 1 + 1 = 2 soldiers. The fort's figure below is 20.2 + 100 x 1 = 120.2,
    // shown as 121; the fraction in the start value is what makes the rounding visible.
    EXPECT_EQ(w.text("bCount"), "2") << "one soldier plus one per level";
    EXPECT_EQ(w.text("fCount"), "121") << "the main gate's 120.2 hit points, rounded up";
}

TEST(BuildingPopups, TheUpgradeButtonNeedsTheWholePrice) {
    struct Case {
        int wood;
        bool interactable;
    };
    // The price is 10 for both buildings, so the cases are the exact price, one below and one
    // above: having exactly enough must count as enough.
    for (const Case c : {Case{10, true}, Case{9, false}, Case{11, true}}) {
        SCOPED_TRACE(c.wood);
        PopupWorld w;
        w.game().AddWood(c.wood);
        w.Open("BarrackPanel");
        w.Open("FortPanel");
        EXPECT_EQ(w.button("bUp").IsInteractable(), c.interactable);
        EXPECT_EQ(w.button("fUp").IsInteractable(), c.interactable);
    }
}

// The dump's list of the buttons a player could press now names `name`.
bool Offers(const Report& game, const std::string& name) {
    const Report* buttons = game.Find("buttons");
    // A report without a "buttons" entry, or with one that is not a list, is treated as an empty
    // list, so the answer is false instead of a null dereference.
    for (const Report& listed : buttons && buttons->AsList() ? *buttons->AsList() : Report::List()) {
        if (listed.AsText() && *listed.AsText() == name) {
            return true;
        }
    }
    return false;
}

// A popup opened at the end of a frame (the hero walked into the zone) and pressed before its
// next per-frame step: what the player cannot pay for is neither offered nor done.
TEST(BuildingPopups, APressRightAfterTheOpeningWithTooLittleChangesNothing) {
    struct Case {
        const char* panel;
        const char* button;
        int wood;
        int gold;
    };
    // Each row falls just short of what its button asks: 9 wood against 10 for an upgrade, 99
    // against the 100 the shop wants to see, no gold against one coin. The 500 wood in the last
    // row shows that wood does not stand in for gold.
    const Case cases[] = {{"BarrackPanel", "bUp", 9, 0},
                          {"FortPanel", "fUp", 9, 0},
                          {"ShopPanel", "buyGold", 99, 0},
                          {"ShopPanel", "buyWood", 500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PopupWorld w(c.gold);
        w.game().AddWood(c.wood);
        // OpenPopup is called directly, without the frame that Open would add, because the button
        // has to be right before the popup's first per-frame step.
        w.popup(c.panel).OpenPopup();
        EXPECT_FALSE(Offers(w.t.GameReport(), c.button)) << "the dump offers it";
        EXPECT_FALSE(w.button(c.button).IsInteractable());
        // The press is made although the button is off; the amounts and both levels must come out
        // unchanged.
        w.button(c.button).Click();
        EXPECT_EQ(w.game().GetWoodCount(), c.wood);
        EXPECT_EQ(w.game().GetTotalMoney(), c.gold);
        EXPECT_EQ(w.building("Barrack").GetLevel(), 1);
        EXPECT_EQ(w.building("Fort").GetLevel(), 1);
    }
}

// Two presses between two frames: the second finds the new, higher price.
TEST(BuildingPopups, AnUpgradeNeverTakesMoreWoodThanThereIs) {
    PopupWorld w;
    // 25 wood would cover two upgrades at the first price of 10. The first press leaves 15, so a
    // second one charged at the old price would go through and show up as level 3 with 5 wood
    // left.
    w.game().AddWood(25);
    w.Open("BarrackPanel");
    w.button("bUp").Click();
    w.button("bUp").Click();
    EXPECT_EQ(w.building("Barrack").GetLevel(), 2);
    EXPECT_EQ(w.game().GetWoodCount(), 15) << "20 asked for level 3";
}

TEST(BuildingPopups, AnUpgradeForWoodShowsTheNewLevelOnTheNextFrame) {
    PopupWorld w;
    w.game().AddWood(25);
    w.Open("FortPanel");
    w.button("fUp").Click();
    EXPECT_EQ(w.building("Fort").GetLevel(), 2);
    EXPECT_EQ(w.game().GetWoodCount(), 15);
    EXPECT_EQ(w.text("fLevel"), "lvl 1") << "labels change only on the next frame";
    w.t.Step();
    EXPECT_EQ(w.text("fLevel"), "lvl 2");
    // The price went from 10 to 30 with the level, so the 15 wood left over no longer reach it and
    // the button goes off in the same frame in which the labels change.
    EXPECT_EQ(w.text("fCost"), "30");
    // 20.2 + 100 x 2 = 220.2, rounded up to 221.
    EXPECT_EQ(w.text("fCount"), "221") << "the new level's gate, re-armed";
    EXPECT_FALSE(w.button("fUp").IsInteractable()) << "15 wood, 30 asked";
}

TEST(BuildingPopups, LabelsAreReadAfreshAtEveryOpeningAndOnlyOnALevelChangeBetween) {
    PopupWorld w;
    w.Open("BarrackPanel");
    // Damage far beyond the building's hit points destroys it without touching its level, which
    // separates a change of state from a change of level.
    w.building("Barrack").TakeDamage(1e6f);
    w.t.Step(3);
    EXPECT_EQ(w.text("bCount"), "2") << "destroyed, but the level did not change";
    w.popup("BarrackPanel").ClosePopup();
    w.t.Step(2);
    w.Open("BarrackPanel");
    // The count falling from 2 to 0 is what proves the fresh reading at the opening; the price
    // reads 10 both before and after.
    EXPECT_EQ(w.text("bCount"), "0") << "a destroyed barrack sends nobody";
    EXPECT_EQ(w.text("bCost"), "10") << "renovation: half of 10 x 2";
}

TEST(BuildingPopups, WithoutAReadyRewardedAdTheAdButtonsAreOff) {
    const std::string ads = R"({"name": "Ads", "components": [{"type": "AdsModule"}]})";
    // Two separate reasons for having no ad: the scene has no advertising module at all, or it has
    // one for which nothing was loaded. The button must be off in both.
    for (const std::string& more : {std::string(), ads}) {
        SCOPED_TRACE(more.empty() ? "no ad module" : "no ad loaded");
        PopupWorld w(0, more);
        w.Open("BarrackPanel");
        w.Open("FortPanel");
        EXPECT_FALSE(w.button("bAdUp").IsInteractable());
        EXPECT_FALSE(w.button("fAdUp").IsInteractable());
    }
}

// The advertising module with its rewarded unit, an ad loaded on the scripted network.
constexpr const char* kAds = R"({"id": "ads", "name": "Ads", "components": [{"type": "AdsReward"},
    {"type": "AdsModule", "reward": "@ads/AdsReward", "isBannerOn": false}]})";

class AdPopupWorld : public PopupWorld {
public:
    AdPopupWorld() : PopupWorld(0, kAds) {
        // This has to follow the base constructor, which loads the scene containing the module.
        // The ad is then ready before a test opens its popup.
        t.Ads().CompleteLoad(AdFormat::Rewarded);
        t.Step();
    }
    // A full viewing in the order shown, earned, hidden. Call it after the ad button was pressed;
    // leaving out EarnReward stands for an ad that was closed early.
    void WatchTheAd() {
        t.Ads().Display(AdFormat::Rewarded);
        t.Ads().EarnReward();
        t.Ads().Hide(AdFormat::Rewarded);
    }
};

TEST(BuildingPopups, AWatchedAdRaisesTheLevelWithoutWoodAndTheLabelsFollowOnTheNextFrame) {
    AdPopupWorld w;
    // 4 wood is below the price of 10, so a new level can come only from the ad, and an unchanged
    // 4 shows that nothing was charged.
    w.game().AddWood(4);
    w.Open("FortPanel");
    ASSERT_TRUE(w.button("fAdUp").IsInteractable());
    w.button("fAdUp").Click();
    EXPECT_EQ(AdsModule::instance->reward->GetOutcome().placement, "fort_level_up");
    w.WatchTheAd();
    // The wait ends as soon as the level has changed. That matters for the next checks, which
    // expect the label to be still one frame behind.
    ASSERT_TRUE(StepUntil(w.t, 1, [&] { return w.building("Fort").GetLevel() == 2; }));
    EXPECT_EQ(w.game().GetWoodCount(), 4) << "no wood spent";
    EXPECT_EQ(w.text("fLevel"), "lvl 1");
    w.t.Step();
    EXPECT_EQ(w.text("fLevel"), "lvl 2");
    // Further frames would expose a reward that is handed out a second time.
    w.t.Step(10);
    EXPECT_EQ(w.building("Fort").GetLevel(), 2) << "one level per ad";
}

TEST(BuildingPopups, TheBarrackAsksUnderTheFortsPlacementAndAnUnwatchedAdChangesNothing) {
    AdPopupWorld w;
    w.Open("BarrackPanel");
    w.button("bAdUp").Click();
    // The barrack's popup reports the same placement string as the fort's, and this test pins that
    // down: giving the barrack a name of its own would change what the ad module records.
    EXPECT_EQ(AdsModule::instance->reward->GetOutcome().placement, "fort_level_up");
    w.t.Ads().Display(AdFormat::Rewarded);
    w.t.Ads().Hide(AdFormat::Rewarded);
    w.t.Step(10);
    EXPECT_EQ(w.building("Barrack").GetLevel(), 1);
    EXPECT_TRUE(w.popup("BarrackPanel").IsOpen());
}

// The player walked out of the zone while the ad played: the level he watched for is his.
TEST(BuildingPopups, APopupClosedWhileItsAdPlaysKeepsTheUpgrade) {
    AdPopupWorld w;
    w.Open("BarrackPanel");
    w.button("bAdUp").Click();
    w.popup("BarrackPanel").ClosePopup();
    // These frames let the closed panel switch itself off, as the assertion below confirms. The
    // reward therefore arrives when the popup is inactive, and the upgrade must not depend on the
    // popup being open.
    w.t.Step(30);
    ASSERT_FALSE(w.t.Find("BarrackPanel").IsActiveSelf());
    w.WatchTheAd();
    w.t.Step(3);
    EXPECT_EQ(w.building("Barrack").GetLevel(), 2);
}

TEST(BuildingPopups, TheCloseButtonClosesThePopup) {
    PopupWorld w;
    w.Open("ShopPanel");
    w.Open("FortPanel");
    // Both popups are open at once, and no frame runs between the presses and the checks: a popup
    // counts as closed from the press itself.
    w.button("shopClose").Click();
    w.button("fClose").Click();
    EXPECT_FALSE(w.popup("ShopPanel").IsOpen());
    EXPECT_FALSE(w.popup("FortPanel").IsOpen());
}

TEST(ShopPopup, HoldingAHundredWoodBuysOneCoinForTen) {
    struct Case {
        int wood;
        bool interactable;
    };
    // The shop tests for 100 wood but takes 10. With 100 the trade leaves 90 wood and turns 5 gold
    // into 6; with 99 nothing happens, although 99 would cover the 10.
    for (const Case c : {Case{100, true}, Case{99, false}}) {
        SCOPED_TRACE(c.wood);
        PopupWorld w(5);
        w.game().AddWood(c.wood);
        w.Open("ShopPanel");
        EXPECT_EQ(w.button("buyGold").IsInteractable(), c.interactable);
        // Cleared just before the press so that the count covers the trade alone: one light pulse
        // for the wood and one for the gold.
        w.t.Haptics().Clear();
        w.button("buyGold").Click();
        EXPECT_EQ(w.game().GetWoodCount(), c.interactable ? c.wood - 10 : c.wood);
        EXPECT_EQ(w.game().GetTotalMoney(), c.interactable ? 6 : 5);
        EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Light), c.interactable ? 2u : 0u) << "one per counter";
    }
}

TEST(ShopPopup, OneCoinBuysSeventyWoodAndComesOffTheEarningsToo) {
    PopupWorld w(1);
    w.Open("ShopPanel");
    EXPECT_TRUE(w.button("buyWood").IsInteractable());
    w.button("buyWood").Click();
    EXPECT_EQ(w.game().GetWoodCount(), 70);
    EXPECT_EQ(w.game().GetTotalMoney(), 0);
    // The coin came from the store, so this play-through had earned 0 and spending it gives 0 - 1
    // = -1.
    EXPECT_EQ(w.game().GetLevelMoney(), -1);
    // The fallback of -1 tells a stored 0 apart from a missing entry.
    EXPECT_EQ(w.t.Prefs().GetInt("Money", -1), 0);
    w.t.Step();
    EXPECT_FALSE(w.button("buyWood").IsInteractable());
}

// A press that comes after the amount fell short, before the buttons were looked at again.
TEST(ShopPopup, EachTradeTestsTheAmountAgainWhenPressed) {
    // One coin and 100 wood are exactly enough for both trades, so taking one unit from each makes
    // both fall short.
    PopupWorld w(1);
    w.game().AddWood(100);
    w.Open("ShopPanel");
    ASSERT_TRUE(w.button("buyGold").IsInteractable() && w.button("buyWood").IsInteractable());
    w.game().SpendWood(1);
    w.game().AddMoney(-1);
    // No frame has run since the amounts dropped, so the refusal has to come from the trade's own
    // test at the press. A sale of gold here would also hand the next press the coin it lacks.
    w.button("buyGold").Click();
    w.button("buyWood").Click();
    EXPECT_EQ(w.game().GetWoodCount(), 99);
    EXPECT_EQ(w.game().GetTotalMoney(), 0);
}

}  // namespace
}  // namespace th
