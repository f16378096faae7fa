/*
 * Turns a sphere query into a list of strikeable takers, reusing one collider buffer between
 * calls.
 */
#include "game/combat/StrikeReach.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

void StrikeReach::Find(const PhysicsWorld& physics, Vec3 center, float radius, bool attackerIsEnemy,
                       std::vector<Ref<IDamageTaker>>& targets) {
    physics.OverlapSphere(center, radius, _overlaps,
                          LayerBit(attackerIsEnemy ? kDefendersLayer : kRaidersLayer));
    // Emptied even when nothing overlaps, so targets of an earlier query do not linger.
    targets.clear();
    for (Collider* collider : _overlaps) {
        Ref<IDamageTaker> taker = DamageTakerOf(*collider);
        // The layer has already settled the side, so in practice this drops the dead.
        if (taker && IsStrikeable(*taker, attackerIsEnemy)) {
            targets.push_back(taker);
        }
    }
}

}  // namespace th
