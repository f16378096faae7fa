#pragma once

#include "platform/core/Component.h"
#include "platform/navigation/CrowdSteering.h"

namespace th {

// A character steered over the navigation mesh by the crowd. After each crowd update the
// agent writes its position and facing (along its velocity) to its object's transform.
class NavAgent final : public Component {
public:
    // The destination is kept on the mesh: a point off it is replaced by the nearest point on it,
    // and a point with no mesh near it leaves the last destination standing.
    void SetDestination(Vec3 destination);
    Vec3 Destination() const { return _destination; }
    void SetMaxSpeed(float speed);
    float MaxSpeed() const { return _speed; }
    Vec3 Velocity() const;
    // 0..99 (clamped); a higher number gives way more.
    void SetAvoidancePriority(int priority);
    int AvoidancePriority() const { return _avoidancePriority; }
    // A switched-off agent does not move, has zero velocity and no destination: switched back on
    // it stays where it stands until it is given one (one given while it is off stands).
    void SetAgentEnabled(bool enabled);
    bool IsAgentEnabled() const { return _agentEnabled; }
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    float Acceleration() const { return _acceleration; }
    float AngularSpeed() const { return _angularSpeed; }
    float StoppingDistance() const { return _stoppingDistance; }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRemove() override;

private:
    friend class NavigationWorld;
    float _radius = 0.5f;
    float _height = 2;
    float _speed = 3.5f;
    float _acceleration = 20;
    float _angularSpeed = 720;  // degrees per second
    float _stoppingDistance = 0.1f;
    int _avoidancePriority = 50;
    Vec3 _destination;
    Vec3 _requested;         // the point last asked for, before it was kept on the mesh
    int _crowdIndex = -1;    // the crowd's slot; -1 while not in the crowd
    int _registration = -1;  // place in the world's list while active; -1 otherwise
    SteeringNeed _steering;
    bool _agentEnabled = true;
    bool _hasDestination = false;  // until one is set the agent holds where it was placed
    bool _planWaiting = false;     // in the world's queue of paths to plan
};

}  // namespace th
