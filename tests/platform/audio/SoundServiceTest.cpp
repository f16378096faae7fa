// The sound service over the recording device: which effects start and when, the music's
// cross-fade and stillness, the player's choices and the log lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundService.h"

namespace th {
namespace {

constexpr double kFrame = 1.0 / 60;

SoundClip ClipOf(double seconds) {
    SoundClip clip;
    clip.sampleRate = 1000;
    clip.channels = 1;
    clip.frames = static_cast<std::int64_t>(seconds * 1000);
    return clip;
}

class SoundServiceTest : public ::testing::Test {
protected:
    SoundServiceTest() : sound(device, &log) {}

    // One frame's end, `frames` frames in; the world moving unless `still`.
    void EndFrame(bool still = false) {
        ++frames;
        sound.EndFrame(listener, frames * kFrame, still ? stillAt : frames * kFrame, still);
        if (!still) {
            stillAt = frames * kFrame;
        }
    }
    SoundId Loaded(const std::string& name, double seconds) {
        sound.AddClip(name, ClipOf(seconds));
        return sound.Find(name);
    }
    // The log's lines about effects ("sound") or about the music ("music").
    std::vector<std::string> LogLines(const std::string& about) const {
        std::vector<std::string> lines;
        std::istringstream in(log.str());
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"" + about + "\"") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    RecordingAudioBackend device;
    std::ostringstream log;
    SoundService sound;
    ListenerPose listener;  // at the origin, looking along +z
    int frames = 0;
    double stillAt = 0;
};

TEST_F(SoundServiceTest, ANameIsOneIdWhetherOrNotItsFileHasComeAndOnlyALoadedOneSounds) {
    EndFrame();
    EXPECT_EQ(log.str(), "{\"t\": 0.0167, \"music\": \"none\"}\n") << "the first frame says what plays";
    log.str("");
    const SoundId early = sound.Find("chop");
    EXPECT_EQ(sound.Find("chop"), early);
    EXPECT_FALSE(sound.HasClip(early));
    sound.Play(early, {0, 0, 0});
    EndFrame();
    EXPECT_TRUE(device.Starts().empty()) << "no file, nothing to hear";

    EXPECT_EQ(Loaded("chop", 0.3), early);
    EXPECT_EQ(sound.Name(early), "chop");
    sound.Play(early, {0, 0, 0});
    EndFrame();
    ASSERT_EQ(device.Starts().size(), 1u);
    EXPECT_EQ(device.Starts()[0].clip, early);
}

TEST_F(SoundServiceTest, TheLoudestTwentyFourOfAFrameSoundAndTheRestAreDropped) {
    // Thirty kinds, one request each, farther and farther away (so quieter and quieter).
    std::vector<SoundId> kinds;
    for (int i = 0; i < 30; ++i) {
        kinds.push_back(Loaded("kind" + std::to_string(i), 2.0));
    }
    for (int i = 29; i >= 0; --i) {
        sound.Play(kinds[static_cast<std::size_t>(i)], {0, 0, 40.0f + 5.0f * static_cast<float>(i)});
    }
    EndFrame();
    ASSERT_EQ(device.Starts().size(), 24u);
    for (const RecordingAudioBackend::Start& start : device.Starts()) {
        EXPECT_LT(start.clip, kinds[24]) << "only the 24 nearest";
    }
    EXPECT_EQ(sound.SoundingVoices(), 24);
    EXPECT_EQ(LogLines("sound").size(), 24u) << "dropped effects are not written";
    EXPECT_NE(LogLines("sound").back().find("\"voices\": 24"), std::string::npos);

    // A full budget gives the voice of the quietest to a louder newcomer, and to nothing quieter.
    device.Clear();
    const SoundId near = Loaded("near", 1.0);
    const SoundId far = Loaded("far", 1.0);
    sound.Play(far, {0, 0, 1000});
    sound.Play(near, {0, 0, 5});
    EndFrame();
    ASSERT_EQ(device.Starts().size(), 1u);
    EXPECT_EQ(device.Starts()[0].clip, near);
    EXPECT_EQ(sound.SoundingVoices(), 24);

    // Once the clips have played out the voices are free again.
    device.Clear();
    for (int i = 0; i < 2.0 / kFrame; ++i) {
        EndFrame();
    }
    EXPECT_EQ(sound.SoundingVoices(), 0);
}

TEST_F(SoundServiceTest, AmongEquallyLoudEffectsTheFirstAskedAreHeardInTheirOrder) {
    std::vector<SoundId> kinds;
    for (int i = 0; i < 30; ++i) {
        kinds.push_back(Loaded("kind" + std::to_string(i), 2.0));
    }
    // Asked first, from a place that is not one: it is heard as silence, after all the others.
    sound.Play(Loaded("lost", 2.0), {std::nanf(""), 0, 0});
    for (SoundId kind : kinds) {
        sound.Play(kind, {0, 0, 40});
    }
    EndFrame();
    ASSERT_EQ(device.Starts().size(), 24u);
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(device.Starts()[i].clip, kinds[i]) << "start " << i;
    }
}

TEST_F(SoundServiceTest, OneKindStartsAtMostFourTimesInAnyTenthOfASecond) {
    const SoundId hit = Loaded("hit", 0.05);
    std::vector<int> startFrames;
    for (int frame = 1; frame <= 60; ++frame) {
        for (int i = 0; i < 10; ++i) {
            sound.Play(hit, {0, 0, static_cast<float>(i)});
        }
        const std::size_t before = device.Starts().size();
        EndFrame();
        for (std::size_t i = before; i < device.Starts().size(); ++i) {
            startFrames.push_back(frame);
        }
    }
    // Four in the first frame, then four more each time the oldest of them is a tenth old.
    ASSERT_EQ(startFrames.size(), 40u);
    for (std::size_t i = 4; i < startFrames.size(); ++i) {
        EXPECT_GE(startFrames[i] - startFrames[i - 4], 6) << "start " << i;
    }
    // Another kind is not held back by this one.
    const SoundId other = Loaded("other", 0.05);
    sound.Play(hit, {0, 0, 1});
    sound.Play(other, {0, 0, 1});
    device.Clear();
    EndFrame();
    ASSERT_FALSE(device.Starts().empty());
    EXPECT_EQ(device.Starts().back().clip, other);
}

TEST_F(SoundServiceTest, DistanceFromTheListenerSetsTheGainHeardAndInterfaceSoundsHaveNoPlace) {
    const SoundId blow = Loaded("blow", 0.5);
    const SoundId click = Loaded("click", 0.1);
    listener.position = {0, 24, -16};
    sound.Play(blow, {0, 24, -6}, 0.5f);  // within the hearing's reference: its own gain
    sound.Play(blow, {0, 24, 74}, 0.5f);  // 90 away: a third of it
    sound.PlayInterface(click);
    EndFrame();
    EXPECT_EQ(device.Listener().position, (Vec3{0, 24, -16}));
    const std::vector<std::string> lines = LogLines("sound");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"t": 0.0167, "sound": "click", "pos": null, "gain": 1, "voices": 1})");
    EXPECT_EQ(lines[1], R"({"t": 0.0167, "sound": "blow", "pos": [0, 24, -6], "gain": 0.5, "voices": 2})");
    EXPECT_EQ(lines[2], R"({"t": 0.0167, "sound": "blow", "pos": [0, 24, 74], "gain": 0.167, "voices": 3})");
    // The device gets the effect's own gain and place: the library does the fall-off itself.
    ASSERT_EQ(device.Starts().size(), 3u);
    EXPECT_FALSE(device.Starts()[0].where.has_value());
    EXPECT_EQ(device.Starts()[2].where, (Vec3{0, 24, 74}));
    EXPECT_FLOAT_EQ(device.Starts()[2].gain, 0.5f);
}

TEST_F(SoundServiceTest, SoundOffStopsWhatSoundsAndStartsNothingUntilItIsOnAgain) {
    const SoundId chop = Loaded("chop", 1.0);
    sound.Play(chop, {0, 0, 0});
    sound.Play(chop, {1, 0, 0});
    EndFrame();
    ASSERT_EQ(sound.SoundingVoices(), 2);

    sound.Play(chop, {2, 0, 0});  // asked for in the frame the player switches sound off
    sound.SetSoundOn(false);
    EXPECT_EQ(device.Stops().size(), 2u);
    EXPECT_EQ(sound.SoundingVoices(), 0);
    sound.Play(chop, {0, 0, 0});
    sound.PlayInterface(chop);
    EndFrame();
    EXPECT_EQ(device.Starts().size(), 2u) << "nothing new";

    sound.SetSoundOn(true);
    sound.PlayInterface(chop);
    EndFrame();
    EXPECT_EQ(device.Starts().size(), 3u);
    EXPECT_EQ(LogLines("sound").size(), 3u);
}

TEST_F(SoundServiceTest, MusicCrossFadesOverASecondAndATrackComesBackWhereItStopped) {
    const SoundId calm = Loaded("calm", 20);
    const SoundId fight = Loaded("fight", 20);
    sound.PlayMusic(calm);
    for (int i = 0; i < 61; ++i) {
        EndFrame();
    }
    EXPECT_FLOAT_EQ(device.MusicOf(calm).gain, 1);
    EXPECT_TRUE(device.MusicOf(calm).playing);

    sound.PlayMusic(fight);
    for (int i = 0; i < 31; ++i) {
        EndFrame();
    }
    EXPECT_NEAR(device.MusicOf(calm).gain, 0.5, 0.02) << "half way through the fade";
    EXPECT_NEAR(device.MusicOf(fight).gain, 0.5, 0.02);
    EXPECT_TRUE(device.MusicOf(calm).playing);
    for (int i = 0; i < 30; ++i) {
        EndFrame();
    }
    EXPECT_FLOAT_EQ(device.MusicOf(calm).gain, 0);
    EXPECT_FALSE(device.MusicOf(calm).playing) << "faded out, it keeps its place";
    EXPECT_FLOAT_EQ(device.MusicOf(fight).gain, 1);

    const std::vector<std::string> lines = LogLines("music");
    ASSERT_EQ(lines.size(), 2u) << "one line per change, not per frame of a fade";
    EXPECT_EQ(lines[0], R"({"t": 0.0167, "music": "calm"})");
    EXPECT_EQ(lines[1], R"({"t": 1.0333, "music": "fight"})");
}

TEST_F(SoundServiceTest, MusicHoldsStillWithTheWorldAndWithTheWindow) {
    const SoundId calm = Loaded("calm", 20);
    sound.PlayMusic(calm);
    for (int i = 0; i < 31; ++i) {
        EndFrame();
    }
    const float halfWay = device.MusicOf(calm).gain;
    ASSERT_GT(halfWay, 0.4f);

    for (int i = 0; i < 120; ++i) {
        EndFrame(true);  // a popup holds game time at a standstill
    }
    EXPECT_FALSE(device.MusicOf(calm).playing);
    EXPECT_FLOAT_EQ(device.MusicOf(calm).gain, halfWay) << "the fade stands still too";
    EndFrame();
    EXPECT_TRUE(device.MusicOf(calm).playing);

    sound.HoldStill(true);  // the window lost the focus
    EXPECT_TRUE(device.IsPaused());
    sound.HoldStill(false);
    EXPECT_FALSE(device.IsPaused());
}

TEST_F(SoundServiceTest, MusicOffIsSilenceAtOnceAndOnFadesTheWantedTrackBackIn) {
    const SoundId calm = Loaded("calm", 20);
    const SoundId fight = Loaded("fight", 20);
    sound.PlayMusic(calm);
    for (int i = 0; i < 61; ++i) {
        EndFrame();
    }
    sound.SetMusicOn(false);
    EndFrame();
    EXPECT_FLOAT_EQ(device.MusicOf(calm).gain, 0);
    sound.PlayMusic(fight);  // the game goes on wanting music
    EndFrame();
    EXPECT_FLOAT_EQ(device.MusicOf(fight).gain, 0);

    sound.SetMusicOn(true);
    EndFrame();
    EXPECT_GT(device.MusicOf(fight).gain, 0);
    EXPECT_LT(device.MusicOf(fight).gain, 0.1);
    const std::vector<std::string> lines = LogLines("music");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"calm\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"none\""), std::string::npos);
    EXPECT_NE(lines[2].find("\"fight\""), std::string::npos);
}

}  // namespace
}  // namespace th
