#pragma once

#include "platform/core/Math.h"

namespace th {

class World;

// Whether the screen interface takes a press at `screenPoint` (engine screen pixels, origin top
// left): when the topmost button there can be pressed now, or a panel (an image that blocks
// the pointer) lies there. A dimmed button off any panel lets the press through to the game.
//
// Widgets count as laid out, upright; a window tests against what it drew instead, with the
// same rule. Front ends without a drawn interface (scripted input) ask here.
bool InterfaceTakesPointerAt(World& world, Vec2 screenPoint);

}  // namespace th
