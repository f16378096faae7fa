#pragma once

#include "app/desktop/Affine.h"

namespace th {

// Whether the segment from `from` to `to` passes through a drawn primitive: the unit box
// (-0.5 .. 0.5 on each axis) carried by `world`, which may be sunk or tipped as a ruin is.
// Rounder shapes count by that box.
bool BlocksSight(const Affine& world, Vec3 from, Vec3 to);

}  // namespace th
