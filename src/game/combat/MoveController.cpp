/*
 * Passes movement orders on to the navigation agent found at creation. The speed is also kept
 * here, because steering by direction turns it into a step per frame.
 */
#include "game/combat/MoveController.h"

#include <algorithm>

#include "platform/core/FrameClock.h"
#include "platform/navigation/NavAgent.h"

namespace th {

void MoveController::OnCreate() {
    // Looked up once: a speed set before this stays in _speed and does not reach the agent.
    _agent = GetComponent<NavAgent>();
}

void MoveController::SetSpeed(float speed) {
    _speed = speed;
    if (_agent) {
        _agent->SetMaxSpeed(speed);
    }
}

Vec3 MoveController::GetAgentVelocity() const {
    return _agent ? _agent->Velocity() : Vec3::Zero();
}

void MoveController::MoveToPoint(Vec3 targetPosition) {
    if (_agent) {
        _agent->SetDestination(targetPosition);
    }
}

void MoveController::MoveToDirection(Vec3 direction) {
    // Scaled by frame time, so the pace does not depend on the frame rate: speed 5, a full-length
    // direction and a 0.02 s frame give a step of 0.1.
    Vec3 step = direction * (_speed * Time().Delta());
    // A zero step would only ask the crowd to plan the same path again.
    if (!_agent || step == Vec3::Zero()) {
        return;
    }
    _agent->SetDestination(_agent->Destination() + step);
}

void MoveController::AgentOff() {
    if (_agent) {
        _agent->SetAgentEnabled(false);
    }
}

void MoveController::AgentOn() {
    if (_agent) {
        _agent->SetAgentEnabled(true);
    }
}

void MoveController::SetPriority(int value) {
    if (_agent) {
        // Out-of-range values are pulled to the nearest end: 150 becomes 99, -3 becomes 0.
        _agent->SetAvoidancePriority(std::clamp(value, 0, 99));
    }
}

}  // namespace th
