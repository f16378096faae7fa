#include "game/combat/IDamageTaker.h"

#include <atomic>

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace th {

namespace {
std::atomic<std::uint64_t> risings{0};
}  // namespace

void NoteTakerRising() {
    risings.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t TakerRisings() {
    return risings.load(std::memory_order_relaxed);
}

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
