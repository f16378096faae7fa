#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace th {

enum class MeshShape : std::uint8_t { Box, Sphere, Cylinder, Cone, Capsule };

// A lit primitive drawn at its object's pose, `size` in local units, offset by `center`.
class MeshView final : public Component {
public:
    MeshShape Shape() const { return _shape; }
    Color MeshColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    Vec3 Size() const { return _size; }
    Vec3 Center() const { return _center; }
    // Characters' body parts are posed by the rig: "body", "head", "arm.l", "arm.r", "leg.l",
    // "leg.r", "tool"; empty for a plain mesh.
    const std::string& Part() const { return _part; }
    bool CastsBlobShadow() const { return _blobShadow; }

    void Describe(Fields& f) override;
    void OnCreate() override;

private:
    std::string _shapeName = "box";
    MeshShape _shape = MeshShape::Box;
    Color _color{0.8f, 0.8f, 0.8f, 1};
    Vec3 _size{1, 1, 1};
    Vec3 _center;
    std::string _part;
    bool _blobShadow = false;
};

}  // namespace th
