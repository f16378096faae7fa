#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace th {

// Reports the progress of play to analytics: a start event when a play-through starts and a
// finish event for every won wave and for the loss, the finish carrying the game time played
// since the start. The first module created lives for the whole run (its object survives scene
// reloads); the copy that every reload brings removes itself at creation, so only one timer
// ever counts. Place it on a root object of the scene: only roots survive reloads.
class StatModule final : public Component {
public:
    // The live module, or null before the first one is created.
    static StatModule* Instance() { return _instance; }

    void GameStart(int level);
    void GameEnd(bool isWin, int level);

    void OnCreate() override;
    void OnFrame() override;
    void OnRemove() override;

private:
    void Initialize();
    void LevelStartEvent(int level);
    void LevelFinishEvent(int level, bool isWin);

    static StatModule* _instance;
    bool _isGameStart = false;
    // Game time since the start, in the clock's ticks: summed frame by frame as whole numbers,
    // so a play time of an exact half is still one after thousands of frames.
    std::int64_t _playTimer = 0;
};

// "Level_3", "PlayTime_96": the progression texts of the events.
std::string LevelText(int level);
// The play time in whole seconds, an exact half going to the even neighbour (2.5 s -> 2).
std::string PlayTimeText(double seconds);

}  // namespace th
