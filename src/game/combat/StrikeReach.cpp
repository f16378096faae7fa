#include "game/combat/StrikeReach.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

namespace {

// The colliders of one query, kept between queries, and shared by every attacker (the game
// runs on one thread and a query finishes before the next begins): a thousand attackers in a
// throng would each grow a list of their own.
std::vector<Collider*>& Overlaps() {
    static std::vector<Collider*> overlaps;
    return overlaps;
}

}  // namespace

void StrikeReach::Find(const PhysicsWorld& physics, Vec3 center, float radius, bool attackerIsEnemy,
                       std::vector<Ref<IDamageTaker>>& targets, bool firstOnly) {
    std::vector<Collider*>& overlaps = Overlaps();
    physics.OverlapSphere(center, radius, overlaps,
                          LayerBit(attackerIsEnemy ? kDefendersLayer : kRaidersLayer));
    targets.clear();
    for (Collider* collider : overlaps) {
        Ref<IDamageTaker> taker = DamageTakerOf(*collider);
        if (taker && IsStrikeable(*taker, attackerIsEnemy)) {
            targets.push_back(taker);
            if (firstOnly) {
                return;
            }
        }
    }
}

}  // namespace th
