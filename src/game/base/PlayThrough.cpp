/*
 * Answers whether a fight is on, from the game controller's instance, and whether a collider
 * belongs to the hero.
 */
#include "game/base/PlayThrough.h"

#include "game/combat/PlayerController.h"
#include "game/flow/GameController.h"
#include "platform/physics/Collider.h"

namespace th {

bool IsFightOn() {
    return GameController::instance && GameController::instance->IsFight();
}

bool IsHero(const Collider& collider) {
    return collider.Object().GetComponent<PlayerController>() != nullptr;
}

}  // namespace th
