#pragma once

#include "platform/core/Component.h"

namespace th {

// A developer's aid: each press of the digit key 1 (not the keypad's) saves the screen as
// Screenshots/<width>x<height>_<index>.png under the game's data folder. The index counts every
// picture of the run, across all instances and scene reloads; a new run starts again at 0.
class Screenshoter final : public Component {
public:
    // The number of the next picture.
    static int index;

    void OnFrame() override;
};

}  // namespace th
