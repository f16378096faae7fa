#include "app/bot/BotWalker.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"

namespace th {

namespace {

constexpr float kLead = 1.0f;  // how far ahead of the hero his destination runs
constexpr float kCornerReached = 0.5f;
constexpr float kReplanEvery = 1.0f;  // seconds of game time
constexpr float kGoalMoved = 0.5f;    // a goal that moved further is planned for again
constexpr float kProgress = 0.3f;     // getting this much closer counts as progress
constexpr float kDeadZone = 0.11f;    // just above the joystick's own

Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

float FlatDistance(Vec3 a, Vec3 b) {
    return Flat(b - a).Length();
}

}  // namespace

void BotWalker::Head(Vec3 goal, float arriveWithin) {
    const bool fresh = !_heading || FlatDistance(goal, _goal) > kGoalMoved;
    _heading = true;
    _goal = goal;
    _arriveWithin = arriveWithin;
    if (fresh) {
        _corners.clear();
        _arrived = false;
        _closest = -1;
        _stalledFor = 0;
    }
}

void BotWalker::Halt() {
    _heading = false;
    _arrived = false;
    _corners.clear();
    _stalledFor = 0;
}

void BotWalker::Plan(Engine& engine, Vec3 from) {
    if (!engine.Navigation().FindPath(from, _goal, _corners)) {
        _corners = {from, _goal};  // no path known: try straight on, the stall watch gives up
    }
    _next = 0;
    _plannedGoal = _goal;
    _sincePlan = 0;
}

// The point a lead ahead of the hero along the path, or the corner itself when that is closer.
Vec3 BotWalker::LeadPoint(Vec3 hero) {
    while (_next + 1 < _corners.size() && FlatDistance(hero, _corners[_next]) < kCornerReached) {
        ++_next;
    }
    const Vec3 corner = _corners[_next];
    const Vec3 toCorner = Flat(corner - hero);
    const float distance = toCorner.Length();
    return distance > kLead ? hero + toCorner * (kLead / distance) : corner;
}

void BotWalker::Steer(Engine& engine, ObjectId heroId) {
    InputState& input = engine.Input();
    SceneObject* hero = engine.FindObject(heroId);
    const NavAgent* agent = hero ? hero->GetComponent<NavAgent>() : nullptr;
    const float frameTime = engine.Time().UnscaledDelta() * engine.Time().Scale();
    if (!_heading || !agent || frameTime <= 0) {
        input.SetKeyAxes({});
        return;
    }
    const Vec3 position = hero->Transform().Position();
    const float remaining = FlatDistance(position, _goal);
    if (_closest < 0 || remaining < _closest - kProgress) {
        _closest = remaining;
        _stalledFor = 0;
    } else {
        _stalledFor += frameTime;
    }
    _arrived = remaining <= _arriveWithin;
    if (_arrived) {
        _stalledFor = 0;
        input.SetKeyAxes({});
        return;
    }
    _sincePlan += frameTime;
    if (_corners.empty() || _sincePlan > kReplanEvery || FlatDistance(_plannedGoal, _goal) > kGoalMoved) {
        Plan(engine, position);
    }
    // The keys move the destination by at most one frame's walk; closer than that they are
    // eased so it lands on the lead point instead of overshooting it.
    const Vec3 offset = Flat(LeadPoint(position) - agent->Destination());
    const float distance = offset.Length();
    const float frameWalk = agent->MaxSpeed() * frameTime;
    if (distance < 0.02f || frameWalk <= 0) {
        input.SetKeyAxes({});
        return;
    }
    const float push = std::max(std::min(distance / frameWalk, 1.0f), kDeadZone);
    input.SetKeyAxes({offset.x / distance * push, offset.z / distance * push});
}

}  // namespace th
