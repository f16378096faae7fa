#include "app/bot/BotSight.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

namespace th {

namespace {

// The names the level gives what the bot looks for in the scene.
constexpr std::string_view kTreePrefix = "Tree";
constexpr std::string_view kRaiderPrefix = "Raider";
constexpr std::string_view kHeavyRaider = "RaiderHeavy";
// A pickup lying higher than this (on a roof, say) is out of the hero's reach.
constexpr float kHighestPickup = 1.2f;

bool IsLive(const SceneObject& object) {
    return object.Stage() == ObjectStage::Live && !object.IsRemovalPending() && object.IsActiveInHierarchy();
}

// An object's first collider, remembered by its id: components come only with their object or
// after the ones it has, so once found it stays the first for the object's life. The memory is
// trusted only while the object still holds a component of the same type at that address: an
// id from another engine's registry can then never lead to anything but a live collider.
const Collider* FirstCollider(const SceneObject& object, std::vector<BotSight::KnownCollider>& known) {
    const ObjectId id = object.Id();
    if (id.index < known.size() && known[id.index].object == id) {
        const BotSight::KnownCollider& memory = known[id.index];
        for (const auto& owned : object.Components()) {
            const Component* component = owned.get();
            if (component == memory.component && typeid(*component) == *memory.type) {
                return memory.collider;
            }
        }
    }
    const Collider* collider = object.GetComponent<Collider>();
    if (collider) {
        if (id.index >= known.size()) {
            known.resize(id.index + 1);
        }
        known[id.index] = {id, collider, &typeid(*collider), collider};
    }
    return collider;
}

// Standing trees, living characters: their own collider is on exactly then.
bool HasLiveCollider(const SceneObject& object, std::vector<BotSight::KnownCollider>& known) {
    const Collider* collider = FirstCollider(object, known);
    return collider && collider->IsLive();
}

// A pickup can be taken once its take trigger is on.
bool IsTakeable(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (const auto* collider = dynamic_cast<const Collider*>(component.get());
            collider && collider->IsTrigger()) {
            return collider->IsLive();
        }
    }
    return false;
}

bool IsPickup(std::string_view name) {
    return name == "Wood" || name == "Coin";
}

void LookAtRoot(SceneObject& root, BotSight& sight) {
    const std::string& name = root.Name();
    const Vec3 position = root.Transform().Position();
    if (name.starts_with(kTreePrefix)) {
        if (HasLiveCollider(root, sight.firstColliders)) {
            sight.trees.push_back(position);
        }
    } else if (IsPickup(name)) {
        if (position.y < kHighestPickup && IsTakeable(root)) {
            sight.pickups.push_back(position);
        }
    } else if (name.starts_with(kRaiderPrefix)) {
        if (HasLiveCollider(root, sight.firstColliders)) {
            sight.raiders.push_back({position, name == kHeavyRaider});
        }
    }
}

}  // namespace

bool BotSight::IsOpen(ObjectId popup) const {
    return std::any_of(openPopups.begin(), openPopups.end(),
                       [&](const PlayReport::Popup& open) { return open.object == popup; });
}

bool BotSight::IsOpen(std::string_view popupName) const {
    return std::any_of(openPopups.begin(), openPopups.end(),
                       [&](const PlayReport::Popup& open) { return open.name == popupName; });
}

const SeenBuilding* BotSight::FindBuilding(ObjectId building) const {
    for (const SeenBuilding& seen : buildings) {
        if (seen.object == building) {
            return &seen;
        }
    }
    return nullptr;
}

void LookAround(Engine& engine, BotSight& sight) {
    engine.ReportPlay(sight);
    sight.heroPosition = {};
    if (const SceneObject* hero = engine.FindObject(sight.hero)) {
        sight.heroPosition = hero->Transform().Position();
    }
    sight.trees.clear();
    sight.pickups.clear();
    sight.raiders.clear();
    for (SceneObject* root : engine.Roots()) {
        if (IsLive(*root)) {
            LookAtRoot(*root, sight);
        }
    }
}

BotSight LookAround(Engine& engine) {
    BotSight sight;
    LookAround(engine, sight);
    return sight;
}

}  // namespace th
