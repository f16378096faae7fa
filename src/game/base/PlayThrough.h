#pragma once

namespace th {

class Collider;

// What the base's components ask of the play-through. A scene without a game controller has
// no fight and no wood.
bool IsFightOn();

// The hero is recognised by its PlayerController on the collider's own object; soldiers and
// raiders walking through a zone or a gate's leaf count for nothing.
bool IsHero(const Collider& collider);

}  // namespace th
