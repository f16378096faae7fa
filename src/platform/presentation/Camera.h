#pragma once

#include "platform/core/Component.h"

namespace th {

// A perspective camera at its object's pose, looking along the object's forward (+z).
// The first live camera marked main is the one the renderer uses.
class Camera final : public Component {
public:
    float FieldOfView() const { return _fieldOfView; }  // vertical, degrees
    float Near() const { return _near; }
    float Far() const { return _far; }
    bool IsMain() const { return _isMain; }
    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnRemove() override;

    // The first live main camera of the world, in creation order, or null.
    static Camera* Main(th::World& world);

private:
    float _fieldOfView = 50;
    float _near = 0.3f;
    float _far = 200;
    bool _isMain = true;
};

}  // namespace th
