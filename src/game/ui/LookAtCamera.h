#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Camera;

// Turns its object every frame so that its forward axis points at the main camera, the world's
// up kept as up: a label or sign in the world that always faces the player.
class LookAtCamera final : public Component {
public:
    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<Camera> _mainCamera;
};

}  // namespace th
