#include "app/headless/StateDump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace th {

namespace {

// Millimetres are plenty for reading a run, and keep the lines short.
double Rounded(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

void AddObjects(const SceneObject& object, nlohmann::ordered_json& out) {
    if (object.Stage() != ObjectStage::Live || !object.IsActiveInHierarchy()) {
        return;
    }
    if (!object.Name().empty()) {
        Vec3 p = object.Transform().Position();
        out.push_back({{"name", object.Name()}, {"position", {Rounded(p.x), Rounded(p.y), Rounded(p.z)}}});
    }
    for (const Transform* child : object.Transform().Children()) {
        AddObjects(child->Object(), out);
    }
}

}  // namespace

void WriteStateLine(Engine& engine, std::ostream& out) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const SceneObject* root : engine.Roots()) {
        AddObjects(*root, objects);
    }
    const FrameClock& clock = engine.Time();
    nlohmann::ordered_json line = {{"frame", clock.FrameCount()},
                                   {"time", Rounded(clock.UnscaledTime())},
                                   {"gameTime", Rounded(clock.GameTime())},
                                   {"objects", std::move(objects)}};
    out << line.dump() << '\n';
}

}  // namespace th
