/*
 * Checks that a storm's effects play while a wave is fought and are stopped otherwise. The storm
 * is added to the flow scene, the flow is driven through its first wave and into the second, and
 * both effects are read for play state and play count.
 */
#include "game/extras/StormController.h"

#include <gtest/gtest.h>

#include "game/flow/FlowFixtures.h"
#include "platform/presentation/ParticleEffect.h"

namespace th {
namespace {

// Rain set to start by itself, wind not; both stopped by the storm on its first frame.
constexpr const char* kStorm = R"(,
    {"id": "storm", "name": "Storm", "components": [
      {"type": "StormController", "_fxSet": ["@rain/ParticleEffect", "@wind/ParticleEffect"]}],
     "children": [
      {"id": "rain", "name": "Rain", "components": [{"type": "ParticleEffect", "preset": "rain", "duration": 0,
                                                     "playOnStart": true}]},
      {"id": "wind", "name": "Wind", "components": [{"type": "ParticleEffect", "preset": "wind", "duration": 0}]}]})";

TEST(StormController, CalmFromTheFirstFrameAStormWhileAWaveIsFoughtEachChangeOnce) {
    FlowWorld w(FlowScene().With(kStorm));
    const ParticleEffect& rain = w.t.Get<ParticleEffect>("Rain");
    const ParticleEffect& wind = w.t.Get<ParticleEffect>("Wind");
    ASSERT_TRUE(rain.IsPlaying()) << "started by itself at creation";
    w.Start();
    EXPECT_FALSE(rain.IsPlaying()) << "stopped on the first frame";
    w.Step(30);
    EXPECT_FALSE(rain.IsPlaying() || wind.IsPlaying());

    // Rain has already played by itself at creation, so its count is compared with this baseline,
    // whereas wind starts from zero.
    const int rainPlays = rain.PlayCount();
    w.WinWave();
    w.Step();  // the first frame the storm sees no fight
    // The fight is over by now, so the count is what shows that the effects played, and that they
    // were not restarted each frame.
    EXPECT_EQ(rain.PlayCount(), rainPlays + 1) << "played once for the whole fight";
    EXPECT_EQ(wind.PlayCount(), 1);
    EXPECT_FALSE(rain.IsPlaying() || wind.IsPlaying());

    w.controller().WaveStart();
    w.Step();
    EXPECT_TRUE(rain.IsPlaying() && wind.IsPlaying());
    EXPECT_EQ(wind.PlayCount(), 2);
}

}  // namespace
}  // namespace th
