/*
 * Picks a target by a front-to-back scan, giving an empty handle when nobody on the list is left
 * alive.
 */
#include "game/combat/TargetList.h"

namespace th {

Ref<IDamageTaker> FirstLiving(const TargetList& targets) {
    for (const Ref<IDamageTaker>& target : targets) {
        if (const IDamageTaker* taker = target.Get(); taker && !taker->IsDeath()) {
            return target;
        }
    }
    return nullptr;
}

}  // namespace th
