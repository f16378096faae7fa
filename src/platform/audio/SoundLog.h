#pragma once

#include <optional>
#include <ostream>
#include <string_view>

#include "platform/core/Math.h"

namespace th {

// The lines of --sound-log, one JSON object each, beside the state dump on the same stream:
//   {"t": 12.5, "sound": "chop", "pos": [-20.3, 1.1, -7.1], "gain": 0.96, "voices": 3}
//   {"t": 12.5, "sound": "click", "pos": null, "gain": 1, "voices": 1}
//   {"t": 60.02, "music": "fight"}
// `t` is the game time of the frame, `gain` what the listener hears before panning (the
// effect's own gain times the fall-off with distance), `voices` the effects sounding once it
// has started.
void WriteEffectLine(std::ostream& out, double gameTime, std::string_view sound, std::optional<Vec3> where,
                     float heard, int voices);
void WriteMusicLine(std::ostream& out, double gameTime, std::string_view track);

}  // namespace th
