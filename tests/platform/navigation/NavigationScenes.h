#pragma once

#include <string>
#include <vector>

namespace th {

// Scene pieces for the navigation tests. Positions and sizes are JSON arrays, "[x, y, z]".

// Walkable ground whose top is at y = 0, centred on the origin.
inline std::string Ground(const std::string& size = "[30, 1, 30]") {
    return R"({"name": "Ground", "position": [0, -0.5, 0],
               "components": [{"type": "BoxCollider", "size": )" +
           size + R"(, "navigation": "walkable"}]})";
}

// A static block standing on the ground that the mesh is built around.
inline std::string Block(const std::string& name, const std::string& position, const std::string& size) {
    return R"({"name": ")" + name + R"(", "position": )" + position + R"(,
               "components": [{"type": "BoxCollider", "size": )" +
           size + R"(, "navigation": "obstacle"}]})";
}

inline std::string Agent(const std::string& name, const std::string& position,
                         const std::string& settings = "") {
    return R"({"name": ")" + name + R"(", "position": )" + position +
           R"(, "components": [{"type": "NavAgent", "radius": 0.5)" + settings + "}]}";
}

inline std::string Scene(const std::vector<std::string>& objects, const std::string& navigation = "") {
    std::string json = "{";
    if (!navigation.empty()) {
        json += R"("navigation": )" + navigation + ", ";
    }
    json += R"("objects": [)";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        json += (i ? ", " : "") + objects[i];
    }
    return json + "]}";
}

}  // namespace th
