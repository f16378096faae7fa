#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class NavAgent;

// The only way a character moves: it steers the navigation agent on the same object, which
// plans the path and avoids other agents. Without an agent every call does nothing.
class MoveController final : public Component {
public:
    void SetSpeed(float speed);
    Vec3 GetAgentVelocity() const;
    void MoveToPoint(Vec3 targetPosition);
    // Moves the destination, not the character: called every frame, the destination runs ahead
    // at _speed times the length of `direction`; when the calls stop the agent walks on to it.
    void MoveToDirection(Vec3 direction);
    void AgentOff();
    void AgentOn();
    // 0..99; the higher number gives way.
    void SetPriority(int value);

    void OnCreate() override;

private:
    float _speed = 0;  // before the Ref, in the room the Component leaves at its end
    Ref<NavAgent> _agent;
};

}  // namespace th
