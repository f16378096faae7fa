#pragma once

#include "platform/core/Component.h"

namespace th {

// A ribbon the renderer draws behind its object while the start width is above zero.
class Trail final : public Component {
public:
    float StartWidth() const { return _startWidth; }
    void SetStartWidth(float width) { _startWidth = width; }
    Color TrailColor() const { return _color; }
    float Lifetime() const { return _lifetime; }
    void Describe(Fields& f) override;

private:
    float _startWidth = 0;
    float _lifetime = 0.25f;
    Color _color{1, 1, 1, 0.8f};
};

}  // namespace th
