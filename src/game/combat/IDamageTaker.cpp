#include "game/combat/IDamageTaker.h"

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace th {

Ref<IDamageTaker> DamageTakerOn(SceneObject& object) {
    IDamageTaker* taker = object.GetComponent<IDamageTaker>();
    return taker ? Ref<IDamageTaker>(taker, object) : Ref<IDamageTaker>();
}

// Only takers own colliders of the two sides' layers, so the owner there is a taker.
Ref<IDamageTaker> DamageTakerOf(const Collider& collider) {
    if (collider.Layer() != kRaidersLayer && collider.Layer() != kDefendersLayer) {
        return {};
    }
    return Ref<IDamageTaker>(static_cast<IDamageTaker*>(collider.Owner()), collider.Object());
}

}  // namespace th
