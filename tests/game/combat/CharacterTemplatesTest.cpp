// The shared character templates, loaded through the real scene loader as every scene imports
// them, so a renamed field or a broken reference in the file fails here first.

#include <gtest/gtest.h>

#include "ArmyFixtures.h"
#include "CombatFixtures.h"
#include "game/combat/EnemyController.h"
#include "game/combat/HP.h"
#include "game/combat/StoneBullet.h"
#include "platform/presentation/Animator.h"

namespace th {
namespace {

// A floor and nothing else; the characters are copied in by the tests.
struct Field {
    // The import path is built from TH_SOURCE_DIR, so finding the templates does not depend on the
    // directory the test runs in.
    Field() {
        t.Load(R"({"import": [")" + std::string(TH_SOURCE_DIR) + R"(/assets/templates/characters.json"],
                   "objects": [)" +
               Floor() + "]}");
    }
    SceneObject& Copy(const std::string& templateName, Vec3 position) {
        return CopyTemplate(t, templateName, position);
    }
    TestEngine t;
};

TEST(CharacterTemplates, EveryCharacterComesToLifeOnItsSideWithFullHitPoints) {
    struct Case {
        const char* templateName;
        bool isEnemy;
    };
    const Case cases[] = {{"hero", false},
                          {"soldier", false},
                          {"raider_basic", true},
                          {"raider_armed", true},
                          {"raider_heavy", true}};
    // A fresh field for every template keeps the characters from meeting and hurting each other
    // before their hit points are read.
    for (const Case& c : cases) {
        Field field;
        SceneObject& character = field.Copy(c.templateName, {0, 0, 0});
        // A character sets up its HP on its own first frame, so the copies need to run before
        // anything is checked.
        field.t.Step(2);

        Ref<IDamageTaker> taker = DamageTakerOn(character);
        ASSERT_TRUE(taker) << c.templateName;
        EXPECT_EQ(taker->IsEnemy(), c.isEnemy) << c.templateName;
        EXPECT_FALSE(taker->IsDeath()) << c.templateName;
        HP* hp = character.GetComponent<HP>();
        ASSERT_NE(hp, nullptr) << c.templateName;
        // Without this check, an HP that was never set up would pass the next line as 0 of 0.
        EXPECT_GT(hp->GetMaxHp(), 0) << c.templateName;
        EXPECT_EQ(hp->GetCurrentHp(), hp->GetMaxHp()) << c.templateName;
    }
    Field field;
    ASSERT_TRUE(field.t.engine.FindTemplate("stone"));
    // No stone is thrown here, so the component is looked up on the template's prototype.
    EXPECT_NE(field.t.engine.FindTemplate("stone").Prototype()->GetComponent<StoneBullet>(), nullptr);
}

TEST(CharacterTemplates, ABasicRaiderFallsToThreeOrFourSwingsOfTheHero) {
    Field field;
    field.Copy("hero", {0, 0, 0});
    // The raider gets no target list, and a single-target raider without one hits nothing, so only
    // the hero deals damage.
    SceneObject& raider = field.Copy("raider_basic", {1.2f, 0, 0});
    Animator& heroAnimator = field.t.Get<Animator>("Hero");

    // Stops on the frame the raider dies, so later swings are not counted. The limit of 600 frames
    // ends the loop if it never falls, and the assertion below then fails.
    for (int frame = 0; frame < 600 && !DamageTakerOn(raider)->IsDeath(); ++frame) {
        field.t.Step();
    }

    ASSERT_TRUE(DamageTakerOn(raider)->IsDeath());
    EXPECT_GE(heroAnimator.TriggerCount("AxeAttack"), 3);
    EXPECT_LE(heroAnimator.TriggerCount("AxeAttack"), 4);
}

TEST(CharacterTemplates, OnlyTheHeavyRaiderStrikesAnArea) {
    struct Case {
        const char* templateName;
        bool bystanderHurt;
    };
    for (const Case c :
         {Case{"raider_basic", false}, Case{"raider_armed", false}, Case{"raider_heavy", true}}) {
        Field field;
        // Side by side, so both stay in a heavy raider's reach wherever it stops at its target.
        SceneObject& target = field.Copy("soldier", {1.5f, 0, -0.6f});
        SceneObject& bystander = field.Copy("soldier", {1.5f, 0, 0.6f});
        SceneObject& raider = field.Copy(c.templateName, {0, 0, 0});
        // Only the target is listed, so the bystander can lose hit points only to a strike that
        // covers an area.
        auto list = std::make_shared<TargetList>(TargetList{DamageTakerOn(target)});
        raider.GetComponent<EnemyController>()->SetTargetsList(list);

        field.t.StepSeconds(3);

        HP& targetHp = *target.GetComponent<HP>();
        HP& bystanderHp = *bystander.GetComponent<HP>();
        // Shows that a strike really landed; otherwise an unhurt bystander would prove nothing
        // about the two single-target kinds.
        EXPECT_LT(targetHp.GetCurrentHp(), targetHp.GetMaxHp()) << c.templateName;
        EXPECT_EQ(bystanderHp.GetCurrentHp() < bystanderHp.GetMaxHp(), c.bystanderHurt) << c.templateName;
    }
}

}  // namespace
}  // namespace th
