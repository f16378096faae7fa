#include "platform/presentation/MeshView.h"

#include "platform/core/Fields.h"

namespace th {

void MeshView::Describe(Fields& f) {
    f.Choice("shape", _shapeName, {"box", "sphere", "cylinder", "cone", "capsule"});
    f("color", _color);
    f("size", _size);
    f("center", _center);
    f("part", _part);
    f("blobShadow", _blobShadow);
}

// The loader has already refused any other name, so the last branch is "box".
void MeshView::OnCreate() {
    if (_shapeName == "sphere") {
        _shape = MeshShape::Sphere;
    } else if (_shapeName == "cylinder") {
        _shape = MeshShape::Cylinder;
    } else if (_shapeName == "cone") {
        _shape = MeshShape::Cone;
    } else if (_shapeName == "capsule") {
        _shape = MeshShape::Capsule;
    } else {
        _shape = MeshShape::Box;
    }
}

}  // namespace th
