#pragma once

#include <string>

#include "platform/core/Component.h"

namespace th {

// The progress that outlives a play-through: the stored level and gold. Both are loaded from the
// preferences store once and from then on the copy in memory leads: every change is written
// through and saved at once, so a crash or a reload loses nothing already changed. With the
// debug keys on: N deletes every stored value (memory keeps its copy, written back at the next
// change), M adds 1000 gold.
class GameVariables final : public Component {
public:
    explicit GameVariables(bool debugKeys = false) : _debugKeys(debugKeys) {}

    int GetCurrentLevel();
    void NextLevel();
    int GetMoney();
    void ChangeMoney(int value);

    void OnCreate() override;
    void OnFrame() override;
    void OnRemove() override;

private:
    // The game flow copies the gold at its own creation, which may come before this one's in
    // the scene file: the values load at whichever comes first.
    void EnsureLoaded();
    void LoadLevel();
    void LoadMoney();
    void SaveLevel();
    void SaveMoney();

    int _defaultLevel = 1;
    int _defaultMoney = 0;
    int _level = 0;
    int _money = 0;
    std::string _levelSaveKey = "Level";
    std::string _moneySaveKey = "Money";
    bool _isLoaded = false;
    bool _debugKeys;
};

}  // namespace th
