#include "game/ui/LookAtCamera.h"

#include "platform/core/Transform.h"
#include "platform/presentation/Camera.h"

namespace th {

void LookAtCamera::OnCreate() {
    _mainCamera = Camera::Main(World());
}

void LookAtCamera::OnFrame() {
    // A scene may list the camera after this object: it is then found on the first frame.
    if (!_mainCamera) {
        _mainCamera = Camera::Main(World());
    }
    if (_mainCamera) {
        Transform().LookAt(_mainCamera->Transform().Position(), Vec3::Up());
    }
}

}  // namespace th
