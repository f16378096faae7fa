#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRegistry.h"

namespace th {

class Engine;

// Walks the hero to a point the way a player does, with the steering keys, so the game sees
// nothing but input. The keys move the hero's navigation destination, which the crowd then
// walks him to; the walker keeps that destination a short lead ahead of him along the mesh's
// path to the goal, so he never pushes into a wall and goes round whatever stands in the way.
class BotWalker {
public:
    // Where to go, and how close counts as there. The path is planned again when the goal
    // moves and every second on the way, as obstacles come and go.
    void Head(Vec3 goal, float arriveWithin);
    void Halt();
    bool IsHeading() const { return _heading; }
    Vec3 Goal() const { return _goal; }
    // Feeds this frame's steering keys; call every frame before the engine steps.
    void Steer(Engine& engine, ObjectId hero);
    bool HasArrived() const { return _arrived; }
    // Seconds of game time on the way without getting any closer to the goal.
    float StalledFor() const { return _stalledFor; }

private:
    void Plan(Engine& engine, Vec3 from);
    Vec3 LeadPoint(Vec3 hero);

    bool _heading = false;
    Vec3 _goal;
    float _arriveWithin = 0.5f;
    bool _arrived = false;
    std::vector<Vec3> _corners;
    std::size_t _next = 0;  // the corner being walked to
    Vec3 _plannedGoal;
    float _sincePlan = 0;
    float _closest = 0;
    float _stalledFor = 0;
};

}  // namespace th
