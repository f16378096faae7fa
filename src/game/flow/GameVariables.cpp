/*
 * Holds the level and gold in memory over the preferences store, each under its own key. The
 * getters and changers all pass through EnsureLoaded, so a caller that comes before OnCreate still
 * sees the stored values. A change updates memory first, then writes only its own key.
 */
#include "game/flow/GameVariables.h"

#include "platform/core/ComponentIndex.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/device/PreferencesStore.h"
#include "platform/input/InputState.h"

namespace th {

void GameVariables::OnCreate() {
    EnsureLoaded();
    // Listed for the state dump.
    World().Index().Add(*this);
}

void GameVariables::OnRemove() {
    World().Index().Remove(*this);
}

void GameVariables::EnsureLoaded() {
    if (_isLoaded) {
        return;
    }
    _isLoaded = true;
    LoadLevel();
    LoadMoney();
}

void GameVariables::OnFrame() {
    if (!_debugKeys) {
        return;
    }
    if (Input().IsKeyDown(Key::N)) {
        // Empties the whole store, including the random draw and the restart flag that
        // LevelManager reads.
        Prefs().DeleteAll();
        Prefs().Save();
        Log().Write("DELETE ALL");
    }
    if (Input().IsKeyDown(Key::M)) {
        _money = SaturatingAdd(_money, 1000);
        SaveMoney();
    }
}

int GameVariables::GetCurrentLevel() {
    EnsureLoaded();
    return _level;
}

void GameVariables::NextLevel() {
    EnsureLoaded();
    _level = SaturatingAdd(_level, 1);
    SaveLevel();
}

int GameVariables::GetMoney() {
    EnsureLoaded();
    return _money;
}

void GameVariables::ChangeMoney(int value) {
    EnsureLoaded();
    // A change past the int range stops at the limit instead of wrapping round. There is no floor
    // at 0: 50 gold changed by -80 is stored as -30.
    _money = SaturatingAdd(_money, value);
    SaveMoney();
}

// A stored value is taken as it is, 0 or negative included; defaults are not written back.
void GameVariables::LoadLevel() {
    _level = Prefs().HasKey(_levelSaveKey) ? Prefs().GetInt(_levelSaveKey) : _defaultLevel;
}

void GameVariables::LoadMoney() {
    _money = Prefs().HasKey(_moneySaveKey) ? Prefs().GetInt(_moneySaveKey) : _defaultMoney;
}

void GameVariables::SaveLevel() {
    Prefs().SetInt(_levelSaveKey, _level);
    Prefs().Save();
}

void GameVariables::SaveMoney() {
    Prefs().SetInt(_moneySaveKey, _money);
    Prefs().Save();
}

}  // namespace th
