#pragma once

#include "app/AppOptions.h"

namespace th {

class DebugLog;
class SoundService;

// The shipped sounds (assets/sounds/*.ogg) into the service; both front ends load them alike,
// so a headless run logs what the window would play.
void LoadGameSounds(SoundService& sound, const AppOptions& options, DebugLog& log);

}  // namespace th
