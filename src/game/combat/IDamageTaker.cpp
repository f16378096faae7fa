#include "game/combat/IDamageTaker.h"

#include "platform/core/Component.h"

namespace th {

Ref<IDamageTaker> DamageTakerOn(SceneObject& object) {
    IDamageTaker* taker = object.GetComponent<IDamageTaker>();
    return taker ? Ref<IDamageTaker>(taker, object) : Ref<IDamageTaker>();
}

}  // namespace th
