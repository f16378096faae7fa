/*
 * Writes the settings block of the state dump from what the services hold, not from the popup's
 * own flags; the index is asked only whether such a popup exists, and without one `out` stays
 * untouched.
 */
#include "game/ui/SettingsReport.h"

#include "game/ui/SettingsPopup.h"
#include "platform/audio/SoundService.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Report.h"
#include "platform/core/World.h"
#include "platform/device/HapticsSwitch.h"

namespace th {

void ReportSettings(World& world, Report& out) {
    if (world.Index().All<SettingsPopup>().empty()) {
        return;
    }
    Report settings = Report::Object();
    settings["sound"] = world.Sound().IsSoundOn();
    settings["music"] = world.Sound().IsMusicOn();
    settings["vibration"] = world.Vibration().IsOn();
    out["settings"] = std::move(settings);
}

}  // namespace th
