#include "app/bot/BotSight.h"

#include <algorithm>

#include "platform/core/Report.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace th {

namespace {

// The names the level gives what the bot looks for.
constexpr std::string_view kHero = "Hero";
constexpr std::string_view kTreePrefix = "Tree";
constexpr std::string_view kRaiderPrefix = "Raider";
constexpr std::string_view kHeavyRaider = "RaiderHeavy";
constexpr std::string_view kInterface = "Interface";
// A pickup lying higher than this (on a roof, say) is out of the hero's reach.
constexpr float kHighestPickup = 1.2f;

double Number(const Report& report, std::string_view key) {
    const Report* value = report.Find(key);
    if (!value) {
        return 0;
    }
    if (const std::int64_t* whole = value->AsInt()) {
        return static_cast<double>(*whole);
    }
    if (const double* real = value->AsReal()) {
        return *real;
    }
    return 0;
}

bool Flag(const Report& report, std::string_view key) {
    const Report* value = report.Find(key);
    return value && value->AsBool() && *value->AsBool();
}

std::string Text(const Report& report, std::string_view key) {
    const Report* value = report.Find(key);
    return value && value->AsText() ? *value->AsText() : std::string();
}

void ReadReport(Engine& engine, BotSight& sight) {
    Report report = Report::Object();
    engine.ReportState(report);
    sight.started = Flag(report, "started");
    sight.fight = Flag(report, "fight");
    sight.wave = static_cast<int>(Number(report, "wave"));
    sight.wood = static_cast<int>(Number(report, "wood"));
    sight.totalMoney = static_cast<int>(Number(report, "totalMoney"));
    sight.timeScale = static_cast<float>(Number(report, "timeScale"));
    sight.mainGate = Text(report, "mainGate");
    if (const Report* open = report.Find("openPopups"); open && open->AsList()) {
        for (const Report& name : *open->AsList()) {
            if (name.AsText()) {
                sight.openPopups.push_back(*name.AsText());
            }
        }
    }
    if (const Report* buildings = report.Find("buildings"); buildings && buildings->AsObject()) {
        for (const auto& [name, entry] : *buildings->AsObject()) {
            SeenBuilding& seen = sight.buildings.emplace_back();
            seen.name = name;
            seen.level = static_cast<int>(Number(entry, "level"));
            seen.hp = static_cast<float>(Number(entry, "hp"));
            seen.maxHp = static_cast<float>(Number(entry, "maxHp"));
            seen.destroyed = Flag(entry, "destroyed");
            seen.woodMissing = static_cast<int>(Number(entry, "woodMissing"));
        }
    }
    if (const Report* characters = report.Find("characters"); characters && characters->AsList()) {
        for (const Report& entry : *characters->AsList()) {
            if (Text(entry, "name") == kHero) {
                sight.heroHp = static_cast<float>(Number(entry, "hp"));
                sight.heroDead = Flag(entry, "dead");
            }
        }
    }
}

bool IsLive(const SceneObject& object) {
    return object.Stage() == ObjectStage::Live && !object.IsRemovalPending() && object.IsActiveInHierarchy();
}

// Standing trees, living characters: their own collider is on exactly then.
bool HasLiveCollider(const SceneObject& object) {
    const Collider* collider = object.GetComponent<Collider>();
    return collider && collider->IsLive();
}

// A pickup can be taken once its take trigger is on.
bool IsTakeable(const SceneObject& object) {
    for (const Collider* collider : object.GetComponents<Collider>()) {
        if (collider->IsTrigger()) {
            return collider->IsLive();
        }
    }
    return false;
}

void CollectButtons(const SceneObject& object, BotSight& sight) {
    if (!IsLive(object)) {
        return;
    }
    if (Button* button = object.GetComponent<Button>();
        button && button->IsShown() && button->IsInteractable()) {
        sight.buttons.emplace_back(object.Name(), button);
    }
    for (const th::Transform* child : object.Transform().Children()) {
        CollectButtons(child->Object(), sight);
    }
}

// Buildings nest (the fort's gates sit inside its level models): only the active ones count.
void LocateBuildings(const SceneObject& object, BotSight& sight) {
    if (!IsLive(object)) {
        return;
    }
    for (SeenBuilding& building : sight.buildings) {
        if (building.name == object.Name()) {
            building.located = true;
            building.position = object.Transform().Position();
            for (const th::Transform* child : object.Transform().Children()) {
                LocateBuildings(child->Object(), sight);
            }
            return;
        }
    }
    for (const th::Transform* child : object.Transform().Children()) {
        LocateBuildings(child->Object(), sight);
    }
}

bool IsPickup(std::string_view name) {
    return name == "Wood" || name == "Coin";
}

void LookAtRoot(SceneObject& root, BotSight& sight) {
    const std::string& name = root.Name();
    const Vec3 position = root.Transform().Position();
    if (name == kHero) {
        sight.hero = root.Id();
        sight.heroPosition = position;
    } else if (name.starts_with(kTreePrefix)) {
        if (HasLiveCollider(root)) {
            sight.trees.push_back(position);
        }
    } else if (IsPickup(name)) {
        if (position.y < kHighestPickup && IsTakeable(root)) {
            sight.pickups.push_back(position);
        }
    } else if (name.starts_with(kRaiderPrefix)) {
        if (HasLiveCollider(root)) {
            sight.raiders.push_back({position, name == kHeavyRaider});
        }
    } else if (name == kInterface) {
        CollectButtons(root, sight);
    } else if (!sight.buildings.empty()) {
        LocateBuildings(root, sight);
    }
}

}  // namespace

bool BotSight::IsOpen(std::string_view popup) const {
    return std::find(openPopups.begin(), openPopups.end(), popup) != openPopups.end();
}

Button* BotSight::FindButton(std::string_view name) const {
    for (const auto& [buttonName, button] : buttons) {
        if (buttonName == name) {
            return button;
        }
    }
    return nullptr;
}

const SeenBuilding* BotSight::FindBuilding(std::string_view name) const {
    for (const SeenBuilding& building : buildings) {
        if (building.name == name) {
            return &building;
        }
    }
    return nullptr;
}

BotSight LookAround(Engine& engine) {
    BotSight sight;
    ReadReport(engine, sight);
    for (SceneObject* root : engine.Roots()) {
        if (IsLive(*root)) {
            LookAtRoot(*root, sight);
        }
    }
    return sight;
}

}  // namespace th
