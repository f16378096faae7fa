#include "game/forest/Pickup.h"

#include "game/combat/PlayerController.h"
#include "platform/audio/SoundService.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Fields.h"
#include "platform/core/FlightArc.h"
#include "platform/core/FrameClock.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace th {

void Pickup::DescribeTaking(Fields& f) {
    f("_collectAnimDuration", _collectAnimDuration, FieldFlag::Required);
    f("_takeDelay", _takeDelay, FieldFlag::Required);
    f("_takeTrigger", _takeTrigger, FieldFlag::Required);
}

// Listed so the state dump counts the pickups without a scene search.
void Pickup::OnCreate() {
    World().Index().Add(*this);
    if (_takeTrigger) {
        _takeTrigger->SetEnabled(false);
    }
}

void Pickup::OnRemove() {
    World().Index().Remove(*this);
}

// A hero already standing on the pickup takes it as soon as the trigger comes on: the physics
// step of the same frame reports him entering.
void Pickup::OnFrame() {
    _lifeTimer += Time().Delta();
    if (_takeTrigger && !_takeTrigger->IsEnabled() && _lifeTimer > _takeDelay) {
        _takeTrigger->SetEnabled(true);
    }
}

void Pickup::OnTriggerEnter(Collider& other) {
    if (_isCollect) {
        return;
    }
    _player = other.Object().GetComponent<PlayerController>();
    if (!_player) {
        return;
    }
    Collect();
}

// From here on the flight alone places the pickup: a simulated body would keep falling under
// it. Still solid, it nudges the pickups it rises through.
void Pickup::Collect() {
    _isCollect = true;
    if (RigidBody* body = GetComponent<RigidBody>()) {
        body->SetKinematic(true);
    }
    StartSequence(Flight(_collectAnimDuration));
}

void Pickup::PlayCreditSound() {
    Sound().Play(_creditSound, Transform().Position());
}

Pickup::FlightPath Pickup::BeginFlight(float duration) const {
    const Vec3 start = Transform().Position();
    return {start, _player ? _player->GetPosition() : start, duration, 0};
}

// Should the hero be removed mid-flight, the pickup finishes on the last place it saw him.
bool Pickup::Fly(FlightPath& path) {
    if (!(path.elapsed < path.duration)) {
        return false;
    }
    path.elapsed += Time().Delta();
    if (_player) {
        path.goal = _player->GetPosition();
    }
    Transform().SetPosition(FlightArcPoint(path.start, path.goal, path.elapsed / path.duration));
    return true;
}

}  // namespace th
