#include "platform/presentation/MeshView.h"

#include "platform/core/Fields.h"

namespace th {

// The renderer reads shape and part for every mesh every frame: they are kept as enums, listed
// here in the enums' order (the part list starts with the empty name of BodyPart::None).
void MeshView::Describe(Fields& f) {
    f.Choice("shape", _shape, {"box", "sphere", "cylinder", "cone", "capsule"});
    f("color", _color);
    f("size", _size);
    f("center", _center);
    int part = static_cast<int>(_part) + 1;
    f.Choice("part", part, {"", "body", "head", "arm.l", "arm.r", "leg.l", "leg.r", "tool"});
    _part = static_cast<BodyPart>(part - 1);
    f("blobShadow", _blobShadow);
}

}  // namespace th
