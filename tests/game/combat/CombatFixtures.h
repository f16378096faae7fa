#pragma once

#include <string>
#include <vector>

#include "game/combat/IDamageTaker.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "support/TestEngine.h"

namespace th {

// A damage taker of either side that remembers every blow and the frame it came in.
class RecordingTaker final : public Component, public IDamageTaker {
public:
    struct Hit {
        std::uint64_t frame;
        float damage;
    };

    void TakeDamage(float damage) override { hits.push_back({Time().FrameCount(), damage}); }
    bool IsEnemy() const override { return _isEnemy; }
    bool IsDeath() const override { return _isDeath; }
    Vec3 GetPosition() const override { return Transform().Position(); }
    void Describe(Fields& f) override {
        f("isEnemy", _isEnemy);
        f("isDeath", _isDeath);
    }

    // A target that dies or comes back mid-fight, as soldiers and buildings do.
    void SetDeath(bool dead) {
        if (_isDeath && !dead) {
            NoteTakerRising();
        }
        _isDeath = dead;
    }

    std::vector<Hit> hits;

private:
    bool _isEnemy = true;
    bool _isDeath = false;
};

inline void RegisterCombatFixtures(TestEngine& t) {
    t.engine.ComponentTypes().Register<RecordingTaker>("RecordingTaker");
}

// A flat walkable floor, 80 by 80, its top at y = 0.
inline std::string Floor() {
    return R"({"name": "Floor", "position": [0, -0.5, 0],
               "components": [{"type": "BoxCollider", "size": [80, 1, 80], "navigation": "walkable"}]})";
}

// A taker standing at `position` with one sphere collider (or a second, box collider too).
inline std::string Taker(const std::string& name, const std::string& position, bool isEnemy,
                         bool isDeath = false, bool twoColliders = false) {
    std::string colliders = R"({"type": "SphereCollider", "radius": 0.5, "center": [0, 0.5, 0]})";
    if (twoColliders) {
        colliders += R"(, {"type": "BoxCollider", "size": [0.6, 0.6, 0.6], "center": [0, 0.5, 0]})";
    }
    return R"({"name": ")" + name + R"(", "position": )" + position + R"(, "components": [)" + colliders +
           R"(, {"type": "RecordingTaker", "isEnemy": )" + (isEnemy ? "true" : "false") + R"(, "isDeath": )" +
           (isDeath ? "true" : "false") + "}]}";
}

// A character with locomotion and animation only, its id "walker"; `extraComponents` is added to
// its component list and `animationFields` to its animation controller's settings.
inline std::string Walker(const std::string& position, float runSpeedThreshold,
                          const std::string& extraComponents = "", const std::string& animationFields = "") {
    return R"({"id": "walker", "name": "Walker", "position": )" + position + R"(, "components": [
        {"type": "NavAgent", "radius": 0.5},
        {"type": "Animator"},
        {"type": "MoveController"},
        {"type": "CharacterAnimationController", "_animator": "@walker/Animator", "_agent": "@walker/NavAgent",
         "_runSpeedThreshold": )" +
           std::to_string(runSpeedThreshold) + animationFields + "}" + extraComponents + "]}";
}

inline std::string Scene(const std::vector<std::string>& objects) {
    std::string json = R"({"objects": [)";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        json += (i ? ", " : "") + objects[i];
    }
    return json + "]}";
}

}  // namespace th
