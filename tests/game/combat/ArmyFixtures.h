#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/combat/IDamageTaker.h"
#include "game/combat/TargetList.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "support/TestEngine.h"

namespace th {

// A defenders' taker that stands in for the fort's main gate: it falls once its hit points
// are spent.
class GateStandIn final : public Component, public IDamageTaker {
public:
    void TakeDamage(float damage) override {
        if (!IsDeath()) {
            _damageTaken += damage;
        }
    }
    bool IsEnemy() const override { return false; }
    bool IsDeath() const override { return _damageTaken >= _maxHp; }
    Vec3 GetPosition() const override { return Transform().Position(); }
    void Describe(Fields& f) override { f("_maxHp", _maxHp); }

    float DamageTaken() const { return _damageTaken; }

private:
    float _maxHp = 100;
    float _damageTaken = 0;
};

inline void RegisterArmyFixtures(TestEngine& t) {
    t.engine.ComponentTypes().Register<GateStandIn>("GateStandIn");
}

// The parts every fighting character carries, with `controller` (its type and settings) last.
// Everything refers by the object's id, which is its name.
inline std::string Character(const std::string& name, const std::string& position,
                             const std::string& controller, const std::string& extraComponents = "",
                             const std::string& children = "") {
    const std::string at = "\"@" + name;
    std::string json = R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "position": )" + position +
                       R"(, "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "NavAgent", "radius": 0.4},
        {"type": "Animator"},
        {"type": "HP"},
        {"type": "MoveController"},
        {"type": "CharacterAnimationController", "_animator": )" +
                       at + R"(/Animator", "_agent": )" + at + R"(/NavAgent"},)" + extraComponents +
                       controller + "]";
    if (!children.empty()) {
        json += R"(, "children": [)" + children + "]";
    }
    return json + "}";
}

inline std::string CharacterParts(const std::string& name) {
    const std::string at = "\"@" + name;
    return R"("_moveController": )" + at + R"(/MoveController", "_animationController": )" + at +
           R"(/CharacterAnimationController", "_hp": )" + at + R"(/HP")";
}

// A raider; `settings` are extra JSON members of its EnemyController, e.g. R"("_isAOE": true)".
inline std::string Raider(const std::string& name, const std::string& position,
                          const std::string& settings = "") {
    std::string controller = R"({"type": "EnemyController", )" + CharacterParts(name) +
                             (settings.empty() ? "" : ", " + settings) + "}";
    return Character(name, position, controller);
}

// A soldier with a throwing hand that copies the "stone" template (see StoneTemplates).
inline std::string Soldier(const std::string& name, const std::string& position,
                           const std::string& settings = "") {
    const std::string hand = name + "Hand";
    std::string gun =
        R"({"type": "StoneGun", "_spawnBulletSlot": "@)" + hand + R"(", "_bulletPrefab": "stone"},)";
    std::string controller = R"({"type": "AllyController", )" + CharacterParts(name) +
                             R"(, "_stoneGun": "@)" + name + R"(/StoneGun")" +
                             (settings.empty() ? "" : ", " + settings) + "}";
    std::string handObject =
        R"({"id": ")" + hand + R"(", "name": ")" + hand + R"(", "position": [0.3, 1.4, 0.2]})";
    return Character(name, position, controller, gun, handObject);
}

// The stone and its hit effect, flying `moveDuration` seconds.
inline std::string StoneTemplates(const std::string& moveDuration = "0.5") {
    return R"("stone": {"name": "Stone", "components": [
                 {"type": "MeshView", "shape": "sphere", "size": [0.3, 0.3, 0.3]},
                 {"type": "StoneBullet", "_moveDuration": )" +
           moveDuration + R"(, "_hitFx": "stone_hit"}]},
              "stone_hit": {"name": "StoneHit", "components": [
                 {"type": "ParticleEffect", "preset": "hit", "playOnStart": true}]})";
}

// A bare throwing hand: the object "Thrower" with a StoneGun whose slot is its child "Hand",
// 1.5 units up and 0.5 to the side.
inline std::string Thrower() {
    return R"({"id": "thrower", "name": "Thrower", "components": [
                 {"type": "StoneGun", "_spawnBulletSlot": "@hand", "_bulletPrefab": "stone"}],
               "children": [{"id": "hand", "name": "Hand", "position": [0.5, 1.5, 0]}]})";
}

inline std::string SceneWithTemplates(const std::vector<std::string>& objects, const std::string& templates) {
    std::string json = R"({"objects": [)";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        json += (i ? ", " : "") + objects[i];
    }
    return json + R"(], "templates": {)" + templates + "}}";
}

// A copy of one of the scene's templates, standing unrotated at `position`.
inline SceneObject& CopyTemplate(TestEngine& t, const std::string& templateName, Vec3 position) {
    SceneObject* object =
        t.engine.Instantiate(t.engine.FindTemplate(templateName), position, Quat::Identity());
    if (!object) {
        throw std::runtime_error("no template " + templateName);
    }
    return *object;
}

// A target list of the named objects' damage takers, in the order given.
inline SharedTargetList TargetsOf(TestEngine& t, const std::vector<std::string>& names) {
    auto list = std::make_shared<TargetList>();
    for (const std::string& name : names) {
        list->push_back(DamageTakerOn(t.Find(name)));
    }
    return list;
}

}  // namespace th
