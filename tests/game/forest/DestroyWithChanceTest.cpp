/*
 * Loads sixty decorations per chance and counts how many outlive their first frame. Weak
 * references are taken before that frame and tell afterwards which objects are gone.
 */
#include "game/forest/DestroyWithChance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestEngine.h"

namespace th {
namespace {

// `count` decorations that each stay with probability `chance`.
std::string Decorations(int count, float chance) {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        json += (i ? ", " : "") + std::string(R"({"name": "Bush)") + std::to_string(i) +
                R"(", "components": [{"type": "DestroyWithChance", "chanceOfStaying": )" +
                std::to_string(chance) + "}]}";
    }
    return json + "]}";
}

TEST(DestroyWithChance, OnItsFirstFrameTheObjectStaysWithTheChanceOfStaying) {
    struct Case {
        float chance;
        int minStaying;
        int maxStaying;
    };
    constexpr int kCount = 60;
    // For 0.5 about 30 of 60 should stay and for 0.9 about 54, so the bounds leave room for
    // chance; 1 and 0 must be exact.
    const Case cases[] = {{1, kCount, kCount}, {0, 0, 0}, {0.5f, 15, 45}, {0.9f, 45, 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chance " << c.chance);
        // A fixed seed repeats the same draws in every run, so the result cannot vary.
        TestEngine t(7);
        t.Load(Decorations(kCount, c.chance));
        std::vector<Ref<SceneObject>> bushes;
        for (int i = 0; i < kCount; ++i) {
            bushes.emplace_back(&t.Find("Bush" + std::to_string(i)));
        }
        t.Step();
        int staying = 0;
        for (const Ref<SceneObject>& bush : bushes) {
            staying += bush ? 1 : 0;
        }
        EXPECT_GE(staying, c.minStaying);
        EXPECT_LE(staying, c.maxStaying);

        // Decided once: the survivors stay for good.
        t.Step(30);
        for (const Ref<SceneObject>& bush : bushes) {
            // Takes the remaining survivors off the earlier count; zero means that none went
            // later.
            staying -= bush ? 1 : 0;
        }
        EXPECT_EQ(staying, 0);
    }
}

}  // namespace
}  // namespace th
