// The OpenAL backend on the real library, with OpenAL Soft's device that plays into nothing:
// every call it makes is one the library takes, and holding still pauses what plays.

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SoundFolder.h"
#include "platform/core/DebugLog.h"

namespace th {
namespace {

class OpenAlBackendTest : public ::testing::Test {
protected:
    // The library reads its driver list once, at its first use in the process.
    static void SetUpTestSuite() { ::setenv("ALSOFT_DRIVERS", "null", 1); }

    void Load(OpenAlBackend& backend) {
        DebugLog log;
        SoundId id = 0;
        for (NamedClip& named : ReadSoundFolder(TH_SOURCE_DIR "/assets/sounds", true, log)) {
            if (named.name == "tree_fall") {
                effect = id;
            } else if (named.name == "calm") {
                calm = id;
            }
            backend.AddClip(id++, std::move(named.clip));
        }
    }

    SoundId effect = kNoSound;  // long enough to be playing still when the test looks
    SoundId calm = kNoSound;
};

TEST_F(OpenAlBackendTest, EffectsAndMusicPlayOnTheDeviceAndHoldStillTogether) {
    DebugLog log;
    OpenAlBackend backend(log, Hearing{});
    ASSERT_TRUE(backend.HasDevice());
    EXPECT_TRUE(log.Lines().empty()) << "a device is nothing to report";
    Load(backend);
    ASSERT_NE(effect, kNoSound);
    ASSERT_NE(calm, kNoSound);

    backend.SetListener({{0, 24, -16}, {0, -0.7f, 0.7f}, {0, 0.7f, 0.7f}});
    backend.StartEffect(0, effect, Vec3{3, 0, 2}, 0.8f);
    backend.StartEffect(1, effect, std::nullopt, 1.0f);
    backend.SetMusic(calm, 0.5f, true);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(backend.PlayingSources(), 3);

    backend.SetPaused(true);
    EXPECT_EQ(backend.PlayingSources(), 0);
    backend.StartEffect(2, effect, Vec3{0, 0, 0}, 1.0f);  // asked for while held: not heard
    backend.SetPaused(false);
    EXPECT_EQ(backend.PlayingSources(), 3) << "what was held goes on, and only that";

    backend.StopEffect(0);
    backend.StopEffect(1);
    backend.SetMusic(calm, 0.5f, false);
    EXPECT_EQ(backend.PlayingSources(), 0);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

}  // namespace
}  // namespace th
