// The level's sound through the real binary's --sound-log: a newcomer's first minute, a bot's
// waves, and the player's settings from one run to the next.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "e2e/HeadlessRun.h"

namespace th {
namespace {

using Json = nlohmann::json;

constexpr const char* kLevel = TH_SOURCE_DIR "/assets/scenes/level.scene.json";
constexpr double kFrame = 1.0 / 60;

using SoundRunTest = HeadlessRunTest;

// The printed lines that carry `key`: "sound", "music", "summary", or "haptic" (which the run
// sorts among the state lines, since they name their frame).
std::vector<Json> Lines(const HeadlessOutcome& run, const char* key) {
    std::vector<Json> lines;
    for (const std::vector<Json>* printed : {&run.events, &run.states}) {
        for (const Json& line : *printed) {
            if (line.contains(key)) {
                lines.push_back(line);
            }
        }
    }
    return lines;
}

// The state dump's lines alone.
std::vector<Json> States(const HeadlessOutcome& run) {
    std::vector<Json> states;
    for (const Json& line : run.states) {
        if (line.contains("game")) {
            states.push_back(line);
        }
    }
    return states;
}

std::vector<Json> Named(const std::vector<Json>& sounds, const char* name) {
    std::vector<Json> named;
    for (const Json& line : sounds) {
        if (line["sound"] == name) {
            named.push_back(line);
        }
    }
    return named;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool Near(double a, double b) {
    return std::abs(a - b) < 1e-3;
}

// The budget, as a player would hear it: never more than 24 effects at once, and no kind
// starting a fifth time within a tenth of a second of its fourth last start.
void ExpectWithinTheBudget(const std::vector<Json>& sounds) {
    std::map<std::string, std::vector<double>> starts;
    for (const Json& line : sounds) {
        EXPECT_LE(line["voices"].get<int>(), 24) << line;
        std::vector<double>& times = starts[line["sound"].get<std::string>()];
        times.push_back(line["t"].get<double>());
        if (times.size() > 4) {
            EXPECT_GE(times.back() - times[times.size() - 5], 0.1 - 1e-3) << line;
        }
    }
}

// A newcomer's first minute (tests/e2e/fixtures/newcomer.script.json): Play, one tree chopped,
// its wood picked up, the barrack built, the last seconds of the countdown and the first wave.
TEST_F(SoundRunTest, ANewcomersFirstMinuteIsHeardAsItHappens) {
    const HeadlessOutcome run =
        Run(kLevel,
            "--seed 1 --seconds 64 --dump-interval 10 --sound-log --haptics-log --script " TH_SOURCE_DIR
            "/tests/e2e/fixtures/newcomer.script.json",
            false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Json> sounds = Lines(run, "sound");
    const std::vector<Json> music = Lines(run, "music");

    const std::vector<Json> clicks = Named(sounds, "click");
    ASSERT_EQ(clicks.size(), 1u) << "the Play button";
    EXPECT_TRUE(Near(clicks[0]["t"], 5 * kFrame)) << "on the frame it was pressed";
    EXPECT_TRUE(clicks[0]["pos"].is_null());

    // Every blow on the tree is heard on the frame it lands, the frame of the blow's haptic pulse.
    const std::vector<Json> chops = Named(sounds, "chop");
    ASSERT_GE(chops.size(), 2u);
    EXPECT_EQ(chops.size(), Count(run.err, "Take Damage")) << "one chop per blow on a standing tree";
    std::vector<double> blows;
    for (const Json& pulse : Lines(run, "haptic")) {
        if (pulse["haptic"] == "medium") {
            blows.push_back(pulse["time"]);
        }
    }
    for (const Json& chop : chops) {
        EXPECT_TRUE(std::any_of(blows.begin(), blows.end(), [&](double t) { return Near(t, chop["t"]); }))
            << chop;
        EXPECT_EQ(chop["pos"], chops[0]["pos"]) << "one tree";
    }
    const std::vector<Json> falls = Named(sounds, "tree_fall");
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_EQ(falls[0]["pos"], chops[0]["pos"]);

    EXPECT_EQ(Named(sounds, "wood_pickup").size(), Count(run.err, "Add wood: "))
        << "each piece as it is credited";
    EXPECT_EQ(Named(sounds, "build_step").size(), 10u) << "ten wood into the barrack's plot";
    const std::vector<Json> built = Named(sounds, "build_done");
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]["pos"], Json::parse("[-6, 0, 3]")) << "at the barrack";

    // The countdown's last five seconds, one tick each, then the horn and the fight's music.
    const std::vector<Json> ticks = Named(sounds, "countdown_tick");
    const std::vector<Json> horns = Named(sounds, "wave_start");
    ASSERT_EQ(ticks.size(), 5u);
    ASSERT_EQ(horns.size(), 1u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_NEAR(horns[0]["t"].get<double>() - ticks[i]["t"].get<double>(), 5.0 - static_cast<double>(i),
                    0.02);
    }
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[0]["music"], "calm");
    EXPECT_TRUE(Near(music[0]["t"], kFrame)) << "from the first frame";
    EXPECT_EQ(music[1]["music"], "fight");
    EXPECT_EQ(music[1]["t"], horns[0]["t"]);
    ExpectWithinTheBudget(sounds);
}

// The bot plays five minutes: every wave starts with the horn and the fight's music and every
// won one ends with its fanfare and the calm music; the pickups it gathers sound; sound changes
// nothing of the game.
TEST_F(SoundRunTest, ABotsWavesTurnTheMusicAndTheSoundChangesNothingOfTheGame) {
    const HeadlessOutcome heard =
        Run(kLevel, "--no-save --autoplay --seed 1 --seconds 300 --dump-interval 100 --sound-log", false);
    const HeadlessOutcome quiet =
        Run(kLevel, "--no-save --autoplay --seed 1 --seconds 300 --dump-interval 100", false);
    ASSERT_EQ(heard.exitCode, 0) << heard.err;
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    Json summary = Lines(heard, "summary").at(0)["summary"];
    Json quietSummary = Lines(quiet, "summary").at(0)["summary"];
    summary.erase("runTime");
    quietSummary.erase("runTime");
    EXPECT_EQ(summary, quietSummary);
    ASSERT_GE(summary["wavesWon"].get<int>(), 2);

    const std::vector<Json> sounds = Lines(heard, "sound");
    const std::vector<Json> music = Lines(heard, "music");
    const std::vector<Json> horns = Named(sounds, "wave_start");
    const std::vector<Json> won = Named(sounds, "wave_won");
    EXPECT_EQ(won.size(), summary["wavesWon"].get<std::size_t>());
    ASSERT_EQ(music.size(), 1 + horns.size() + won.size()) << "calm, then fight and calm by turns";
    for (std::size_t i = 1; i < music.size(); ++i) {
        const bool fight = i % 2 == 1;
        EXPECT_EQ(music[i]["music"], fight ? "fight" : "calm") << i;
        const Json& cue = fight ? horns[i / 2] : won[i / 2 - 1];
        EXPECT_EQ(music[i]["t"], cue["t"]) << "the music turns with " << cue;
    }
    for (const char* kind : {"chop", "tree_fall", "wood_pickup", "coin_pickup", "build_step", "build_done",
                             "upgrade", "raider_hit", "raider_death", "stone_throw", "gate_hit", "click"}) {
        EXPECT_FALSE(Named(sounds, kind).empty()) << kind;
    }
    ExpectWithinTheBudget(sounds);
}

// Three runs on one save folder. The first leaves the settings alone, so its save has none of
// their keys, as a save from before the settings; the second reads that as all on, then the
// player switches all three off; the third starts with them off.
TEST_F(SoundRunTest, TheSettingsChosenInOneRunHoldInTheNextAndSilenceWhatTheySwitchOff) {
    ASSERT_EQ(Run(kLevel, "--frames 10", false).exitCode, 0);

    WriteScript(Json::array({Click(5, "PlayButton"), Click(30, "SettingsButton"), Click(40, "SoundToggle"),
                             Click(50, "MusicToggle"), Click(60, "VibrationToggle"),
                             Click(70, "SettingsCloseButton"), Click(90, "NextWaveButton")}));
    const HeadlessOutcome chosen = Run(
        kLevel, "--frames 180 --dump-interval 0.25 --sound-log --haptics-log --script script.json", false);
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_EQ(chosen.err.find("script:"), std::string::npos) << chosen.err;
    const std::vector<Json> states = States(chosen);
    const Json allOn = Json::parse(R"({"sound": true, "music": true, "vibration": true})");
    EXPECT_EQ(states.front()["game"]["settings"], allOn) << "a save without the keys";

    // frame 45: the panel is open, the world still; frame 75: closed, the world going again.
    const Json& open = states.at(3)["game"];
    EXPECT_EQ(open["timeScale"], 0);
    EXPECT_NE(std::find(open["openPopups"].begin(), open["openPopups"].end(), "SettingsPopup"),
              open["openPopups"].end());
    EXPECT_EQ(open["settings"]["sound"], false);
    const Json& closed = states.at(5)["game"];
    EXPECT_EQ(closed["timeScale"], 1);
    EXPECT_EQ(closed["settings"], Json::parse(R"({"sound": false, "music": false, "vibration": false})"));
    EXPECT_EQ(states.back()["game"]["fight"], true) << "the next wave came, unheard and unfelt";

    const std::vector<Json> sounds = Lines(chosen, "sound");
    ASSERT_EQ(sounds.size(), 2u) << "the Play and gear buttons' clicks, then nothing";
    EXPECT_TRUE(Near(sounds[1]["t"], 29 * kFrame)) << "game time stands still from the frame the panel opens";
    const std::vector<Json> music = Lines(chosen, "music");
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[0]["music"], "calm");
    EXPECT_EQ(music[1]["music"], "none");
    const std::vector<Json> pulses = Lines(chosen, "haptic");
    EXPECT_TRUE(pulses.empty()) << "not even the wave's warning: " << pulses.front();

    const HeadlessOutcome next = Run(kLevel, "--frames 60 --dump-interval 0.5 --sound-log", false);
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.states.front()["game"]["settings"],
              Json::parse(R"({"sound": false, "music": false, "vibration": false})"));
    const std::vector<Json> nextMusic = Lines(next, "music");
    ASSERT_EQ(nextMusic.size(), 1u);
    EXPECT_EQ(nextMusic[0]["music"], "none");
}

}  // namespace
}  // namespace th
