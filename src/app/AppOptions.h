#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/device/HouseAdSettings.h"

namespace th {

// The longest run, and the last frame a script may name: beyond it a number is a typo, frame
// counts stay exact in a double, and a drag's end frame cannot overflow.
constexpr std::uint64_t kMaxRunFrames = 1'000'000'000'000ULL;

// What the command line asked for; shared by both front ends.
struct AppOptions {
    bool headless = false;
    std::string scenePath;  // empty: the shipped scene
    std::string assetDir;   // the game's assets folder; empty when it cannot be found
    std::string dataDir;    // empty: $XDG_DATA_HOME/timberhold, else ~/.local/share/timberhold
    bool noSave = false;    // play without reading or writing the save folder
    std::uint64_t seed = 1;
    long frames = -1;           // stop after this many frames (-1: no limit)
    double seconds = -1;        // stop after this much simulated time, frames x step (-1: no limit)
    float step = 1.0f / 60.0f;  // headless fixed step
    std::string scriptPath;     // scripted input events
    bool dumpState = false;     // one JSON line of state per interval
    double dumpInterval = 1.0;  // seconds of simulated time between dumps
    bool autoplay = false;
    std::string screenshotPath;  // window only: save the last frame here on exit
    bool fullscreen = false;     // window only
    int width = 540;             // the window, or the screen the interface is laid out for when headless
    int height = 960;
    bool hapticsLog = false;
    bool analyticsLog = false;  // print every analytics event as a JSON line
    bool soundLog = false;      // print every effect started and every change of music as a JSON line
    bool promoHand = false;     // show the pointer hand that recorded footage needs
    bool debugKeys = false;     // N, M and Space act (delete the progress, add gold, hurt the hero)
    // The house ad network: overrides of its settings file, and who answers its full-screen ads
    // in a headless run (in a window the player does).
    std::optional<float> adsFill;
    std::optional<float> adsDisplayFail;
    std::optional<float> adsLatency;
    AdWatch adsWatch = AdWatch::Watch;
};

}  // namespace th
