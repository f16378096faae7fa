/*
 * Builds one line of JSON from the engine's scene tree and the game's own report. Objects are
 * gathered by walking down from each root, and the report is converted value by value, lists and
 * members recursively. The JSON type keeps keys in the order they were added, so the fields of a
 * line stay in a fixed order.
 */
#include "app/headless/StateDump.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/core/Report.h"
#include "platform/engine/Engine.h"

namespace th {

namespace {

// Millimetres are plenty for reading a run, and keep the lines short.
double Rounded(double value) {
    // For example, 1.23456 becomes 1234.56, then 1235, then 1.235.
    return std::round(value * 1000.0) / 1000.0;
}

void AddObjects(const SceneObject& object, nlohmann::ordered_json& out) {
    // Returning here leaves out everything below the object as well.
    if (object.Stage() != ObjectStage::Live || !object.IsActiveInHierarchy()) {
        return;
    }
    // An object without a name gets no entry, but its children are still visited.
    if (!object.Name().empty()) {
        Vec3 p = object.Transform().Position();
        out.push_back({{"name", object.Name()}, {"position", {Rounded(p.x), Rounded(p.y), Rounded(p.z)}}});
    }
    for (const Transform* child : object.Transform().Children()) {
        AddObjects(child->Object(), out);
    }
}

nlohmann::ordered_json ToJson(const Report& report) {
    // Each accessor is tested as a pointer, not by its value, so false, 0 and an empty text are
    // still found. A report that fits none of them becomes null.
    if (const bool* value = report.AsBool()) {
        return *value;
    }
    if (const std::int64_t* value = report.AsInt()) {
        return *value;
    }
    if (const double* value = report.AsReal()) {
        // JSON has no infinities or NaN; a broken number reads as null rather than breaking the line.
        return std::isfinite(*value) ? nlohmann::ordered_json(Rounded(*value)) : nlohmann::ordered_json();
    }
    if (const std::string* value = report.AsText()) {
        return *value;
    }
    if (const Report::List* list = report.AsList()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const Report& item : *list) {
            out.push_back(ToJson(item));
        }
        return out;
    }
    if (const Report::Members* members = report.AsObject()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *members) {
            out[key] = ToJson(value);
        }
        return out;
    }
    return nullptr;
}

nlohmann::ordered_json GameState(Engine& engine) {
    Report report = Report::Object();
    engine.ReportState(report);
    nlohmann::ordered_json game = ToJson(report);
    // Readers of the line can rely on "game" being an object.
    return game.is_object() ? game : nlohmann::ordered_json::object();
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
                                   {"objects", std::move(objects)},
                                   {"game", GameState(engine)}};
    // Without an indent, dump writes no line breaks and escapes those inside strings, so each
    // record is exactly one line.
    out << line.dump() << '\n';
}

}  // namespace th
