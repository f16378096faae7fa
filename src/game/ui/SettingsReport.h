#pragma once

namespace th {

class Report;
class World;

// The player's choices in the state dump, "settings": {"sound", "music", "vibration"}, as the
// sound service and the haptics hold them, in a scene where the player can change them (one
// with a settings popup).
void ReportSettings(World& world, Report& out);

}  // namespace th
