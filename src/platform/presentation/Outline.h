#pragma once

#include "platform/core/Component.h"

namespace th {

// An outline highlight drawn round the object's meshes while enabled.
class Outline final : public Component {
public:
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    Color OutlineColor() const { return _color; }
    float Width() const { return _width; }
    void Describe(Fields& f) override;

private:
    bool _enabled = true;
    Color _color{1, 1, 1, 1};
    float _width = 0.06f;
};

}  // namespace th
