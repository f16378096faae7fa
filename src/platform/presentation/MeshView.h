#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace th {

enum class MeshShape : std::uint8_t { Box, Sphere, Cylinder, Cone, Capsule };

// The body part of a character that a mesh is, for the rig that poses it; None for a plain mesh.
enum class BodyPart : std::int8_t { None = -1, Body, Head, ArmL, ArmR, LegL, LegR, Tool };

// A lit primitive drawn at its object's pose, `size` in local units, offset by `center`.
class MeshView final : public Component {
public:
    MeshShape Shape() const { return _shape; }
    Color MeshColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    Vec3 Size() const { return _size; }
    Vec3 Center() const { return _center; }
    // Characters' body parts are posed by the rig; the scene names them "body", "head", "arm.l",
    // "arm.r", "leg.l", "leg.r" or "tool" (any other name is refused), nothing for a plain mesh.
    BodyPart Part() const { return _part; }
    bool CastsBlobShadow() const { return _blobShadow; }

    void Describe(Fields& f) override;

private:
    // The bytes first: they fill the end of the Component, and a mesh takes one cache line.
    MeshShape _shape = MeshShape::Box;
    BodyPart _part = BodyPart::None;
    bool _blobShadow = false;
    Color _color{0.8f, 0.8f, 0.8f, 1};
    Vec3 _size{1, 1, 1};
    Vec3 _center;
};

}  // namespace th
