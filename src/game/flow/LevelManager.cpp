/*
 * Picks the template for a level number, falling back for numbers past the list on a random draw
 * kept in the preferences store.
 */
#include "game/flow/LevelManager.h"

#include "platform/core/Fields.h"
#include "platform/core/RandomSource.h"
#include "platform/device/PreferencesStore.h"

namespace th {

namespace {
constexpr const char* kRestartKey = "isRestart";
constexpr const char* kRandomLevelKey = "randomLoadLevelNumber";
}  // namespace

Template LevelManager::GetLevel(int levelNumber) {
    const int count = static_cast<int>(levelsPrefabs.size());
    if (levelNumber < 1 || count == 0) {
        return {};
    }
    int index = levelNumber - 1;
    if (index >= count) {
        // With 5 templates, level 5 takes index 4 and level 6 comes here.
        if (Prefs().GetInt(kRestartKey, 0) != 0) {
            index = Prefs().GetInt(kRandomLevelKey, 0);
        } else {
            index = Random().RangeInclusive(0, count - 1);
            Prefs().SetInt(kRandomLevelKey, index);
            Prefs().Save();
        }
    }
    // A stored draw may date from a longer list, so the index is checked again before use.
    return index >= 0 && index < count ? levelsPrefabs[index] : Template();
}

void LevelManager::Describe(Fields& f) {
    f("levelsPrefabs", levelsPrefabs);
}

}  // namespace th
