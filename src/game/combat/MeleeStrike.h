#pragma once

#include <vector>

#include "game/combat/IDamageTaker.h"
#include "platform/core/Ref.h"

namespace th {

class CharacterAnimationController;

// The steps of a melee strike that every fighter takes alike; the fighter keeps its own timer,
// wind-up and choice of who is in reach.

// The strike's opening trigger: "HandAttack" for bare hands, "AxeAttack" otherwise.
void PlayStrikeAnimation(const Ref<CharacterAnimationController>& animation, bool isUnarmed);

// Every entry still there, in list order, takes the damage: a taker listed twice is hit twice.
void HitEach(const std::vector<Ref<IDamageTaker>>& targets, float damage);

// The hit that ends a strike. An area strike lands on everything in reach; a single-target one
// lands on the current target wherever it stands, or on nobody when there is none.
void LandStrike(bool isAOE, const std::vector<Ref<IDamageTaker>>& inReach,
                const Ref<IDamageTaker>& currentTarget, float damage);

}  // namespace th
