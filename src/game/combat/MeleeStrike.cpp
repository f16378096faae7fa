/*
 * Stateless steps shared by fighters: one triggers the swing's animation, the others deal its
 * damage, testing each handle at the moment of use so that a target gone since it was chosen is
 * passed over.
 */
#include "game/combat/MeleeStrike.h"

#include "game/combat/CharacterAnimationController.h"

namespace th {

void PlayStrikeAnimation(const Ref<CharacterAnimationController>& animation, bool isUnarmed) {
    if (!animation) {
        return;
    }
    if (isUnarmed) {
        animation->HandAttack();
    } else {
        animation->AxeAttack();
    }
}

void HitEach(const std::vector<Ref<IDamageTaker>>& targets, float damage) {
    // The size is read again on each pass and the handle copied, so a hit that changes the list
    // cannot leave the loop on a stale iterator.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (Ref<IDamageTaker> target = targets[i]) {
            target->TakeDamage(damage);
        }
    }
}

void LandStrike(bool isAOE, const std::vector<Ref<IDamageTaker>>& inReach,
                const Ref<IDamageTaker>& currentTarget, float damage) {
    if (isAOE) {
        HitEach(inReach, damage);
    } else if (currentTarget) {
        currentTarget->TakeDamage(damage);
    }
}

}  // namespace th
