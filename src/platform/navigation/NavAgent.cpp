#include "platform/navigation/NavAgent.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/navigation/NavigationWorld.h"

namespace th {

void NavAgent::SetDestination(Vec3 destination) {
    if (_hasDestination && destination == _requested) {
        return;  // asked again for the same point: the path already planned stands
    }
    _requested = destination;
    _hasDestination = true;
    // In the crowd, the destination changes only once the point is kept on the mesh.
    if (_crowdIndex < 0) {
        _destination = destination;
    }
    if (_registration >= 0) {
        Navigation().DestinationChanged(*this);
    }
}

void NavAgent::SetMaxSpeed(float speed) {
    speed = std::max(speed, 0.0f);
    if (speed == _speed) {
        return;
    }
    _speed = speed;
    if (_registration >= 0) {
        Navigation().ParametersChanged(*this);
    }
}

Vec3 NavAgent::Velocity() const {
    return _registration >= 0 ? Navigation().Velocity(*this) : Vec3::Zero();
}

void NavAgent::SetAvoidancePriority(int priority) {
    priority = std::clamp(priority, 0, 99);
    if (priority == _avoidancePriority) {
        return;
    }
    _avoidancePriority = priority;
    if (_registration >= 0) {
        Navigation().ParametersChanged(*this);
    }
}

void NavAgent::SetAgentEnabled(bool enabled) {
    if (enabled == _agentEnabled) {
        return;
    }
    _agentEnabled = enabled;
    // Switched off, the agent lets go of where it was going: switched back on (a character
    // brought back to life) it stays where it stands until it is sent somewhere.
    if (!enabled) {
        _hasDestination = false;
        _destination = _requested = Transform().Position();
    }
    if (_registration >= 0) {
        Navigation().EnabledChanged(*this);
    }
}

void NavAgent::Describe(Fields& f) {
    f("radius", _radius);
    f("height", _height);
    f("speed", _speed);
    f("acceleration", _acceleration);
    f("angularSpeed", _angularSpeed);
    f("stoppingDistance", _stoppingDistance);
    f("avoidancePriority", _avoidancePriority);
}

// Scene values the crowd cannot steer with are brought into range rather than refused: an
// agent keeps working with the nearest sensible setting.
void NavAgent::OnCreate() {
    _radius = std::max(_radius, 0.05f);
    _height = std::max(_height, 0.1f);
    _speed = std::max(_speed, 0.0f);
    _acceleration = std::max(_acceleration, 0.0f);
    _angularSpeed = std::max(_angularSpeed, 0.0f);
    _stoppingDistance = std::max(_stoppingDistance, 0.0f);
    _avoidancePriority = std::clamp(_avoidancePriority, 0, 99);
}

void NavAgent::OnEnable() {
    Navigation().Add(*this);
}

void NavAgent::OnDisable() {
    Navigation().Remove(*this);
}

void NavAgent::OnRemove() {
    Navigation().Remove(*this);
}

}  // namespace th
