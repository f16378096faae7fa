#pragma once

#include "platform/audio/SoundId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Collider;
class PlayerController;

// What the wood and gold pickups share. A pickup lies untakeable, its take trigger off, until it
// is older than its take delay; then the first hero whose collider enters the trigger takes it:
// it flies to him along the flight arc, following him as he moves, and its kind credits it on
// arrival. Contacts by anything else, and every contact after the first taking one, are ignored.
// Nothing but its own arrival removes a pickup: an untouched one stays.
class Pickup : public Component {
public:
    // Taken by the hero: in flight, or credited and about to go.
    bool IsCollect() const { return _isCollect; }

    void OnCreate() override;
    void OnRemove() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;

protected:
    // The settings every pickup has, in their place in the kind's list.
    void DescribeTaking(Fields& f);

    // Started on contact; its first step runs within the contact, so a flight of no duration
    // credits at once.
    virtual Sequence Flight(float duration) = 0;

    struct FlightPath {
        Vec3 start;
        Vec3 goal;
        float duration = 0;
        float elapsed = 0;
    };
    FlightPath BeginFlight(float duration) const;
    // One frame of the flight: true when the pickup moved and waits for the next frame, false
    // once the flight is over. The time is counted before the pickup is placed, so the last
    // placed frame may lie a little past the end of the arc.
    bool Fly(FlightPath& path);
    // Where the pickup arrives, the sound of its kind crediting it.
    void PlayCreditSound();

    SoundId _creditSound = kNoSound;

private:
    void Collect();

    float _collectAnimDuration = 0;
    float _takeDelay = 0;
    Ref<Collider> _takeTrigger;
    Ref<PlayerController> _player;
    bool _isCollect = false;
    float _lifeTimer = 0;
};

}  // namespace th
