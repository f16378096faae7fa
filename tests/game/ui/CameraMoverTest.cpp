/*
 * Checks that the camera rig closes in on its target by a share of the remaining way each frame,
 * the share being speed times frame time and at most 1. RigWorld loads a tilted rig and a target
 * some way off, and hands the target to the mover once the scene exists. The tests then step
 * frames of a chosen length and compare positions: single steps, a long chase, and the cases where
 * the rig must not move.
 */
#include "game/ui/CameraMover.h"

#include <gtest/gtest.h>

#include "support/TestEngine.h"

namespace th {
namespace {

class RigWorld {
public:
    explicit RigWorld(float speed) {
        t.Load(R"({"objects": [
            {"name": "Rig", "position": [0, 10, 0], "rotation": [30, 0, 0],
             "components": [{"type": "CameraMover", "_speed": )" +
               std::to_string(speed) + R"(}]},
            {"name": "Target", "position": [8, 0, -4]}]})");
        rig().SetTarget(&t.Find("Target").Transform());
    }
    CameraMover& rig() { return t.Get<CameraMover>("Rig"); }
    Vec3 at() { return t.Find("Rig").Transform().Position(); }
    Vec3 target() { return t.Find("Target").Transform().Position(); }
    TestEngine t;
};

struct StepCase {
    float speed;
    float frameTime;
    float fraction;  // of the way covered in one frame
};

TEST(CameraMover, EachFrameCoversSpeedTimesFrameTimeOfTheWayAndLandsExactlyOnceThatReaches1) {
    // The last rows are the limits: 2 x 0.5 is exactly 1 and lands, 4 x 1 is held to 1 instead of
    // overshooting, and speed 0 stays put.
    const StepCase cases[] = {
        {2, 1.0f / 64, 1.0f / 32}, {3, 0.25f, 0.75f}, {2, 0.5f, 1}, {4, 1, 1}, {0, 1, 0}};
    for (const StepCase& row : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << row.speed << ", frame " << row.frameTime);
        RigWorld w(row.speed);
        w.t.Step(1, row.frameTime);  // the first frame: steps begin with the second
        const Vec3 from = w.at();
        w.t.Step(1, row.frameTime);
        if (row.fraction == 1) {
            EXPECT_EQ(w.at(), w.target());
        } else {
            EXPECT_LT(Distance(w.at(), from + (w.target() - from) * row.fraction), 1e-5f);
        }
    }
}

TEST(CameraMover, TrailsAMovingTargetAndApproachesAStillOneWithoutOvershootOrTurning) {
    RigWorld w(2);
    const Quat rotation = w.t.Find("Rig").Transform().Rotation();
    for (int i = 0; i < 60; ++i) {
        // The target moves 0.1 a frame while the rig covers 1/32 of the gap, so the gap tends to
        // about 3.1 units instead of closing.
        w.t.Find("Target").Transform().SetPosition({8 + 0.1f * static_cast<float>(i), 0, -4});
        w.t.Step(1, 1.0f / 64);
    }
    EXPECT_GT(Distance(w.at(), w.target()), 1.0f) << "it trails";
    float last = Distance(w.at(), w.target());
    for (int i = 0; i < 600; ++i) {
        w.t.Step(1, 1.0f / 64);
        const float now = Distance(w.at(), w.target());
        // Equality is allowed because close to the target a step can become too small to change
        // the position.
        ASSERT_LE(now, last) << "frame " << i;
        ASSERT_LT(w.at().x, w.target().x + 1e-6f) << "overshot";
        last = now;
    }
    EXPECT_LT(last, 1e-3f);
    EXPECT_EQ(w.t.Find("Rig").Transform().Rotation(), rotation);
}

TEST(CameraMover, StandsStillWithoutTargetOrAtTimeScale0) {
    RigWorld w(2);
    w.t.Step(1);
    w.t.SetTimeScale(0);
    const Vec3 paused = w.at();
    w.t.Step(30);
    EXPECT_EQ(w.at(), paused);
    w.t.SetTimeScale(1);
    // Time runs again here, so only the absent target can keep the rig in place.
    w.rig().SetTarget(nullptr);
    w.t.Step(30);
    EXPECT_EQ(w.at(), paused);
}

}  // namespace
}  // namespace th
