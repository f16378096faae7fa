#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/physics/ColliderOwner.h"

namespace th {

// Owns the colliders on its object, on the layer the scene gives it.
class LayerOwner final : public Component, public ColliderOwner {
public:
    int QueryLayer() const override { return _layer; }
    void Describe(Fields& f) override { f("layer", _layer); }

private:
    int _layer = 1;
};

}  // namespace th
