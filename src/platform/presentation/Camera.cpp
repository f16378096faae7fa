/*
 * Keeps each camera in the world's component index from creation to removal, which is where the
 * search for the main camera looks.
 */
#include "platform/presentation/Camera.h"

#include "platform/core/ComponentIndex.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace th {

void Camera::Describe(Fields& f) {
    f("fieldOfView", _fieldOfView);
    f("near", _near);
    f("far", _far);
    f("isMain", _isMain);
}

void Camera::OnCreate() {
    World().Index().Add(*this);
}

void Camera::OnRemove() {
    World().Index().Remove(*this);
}

Camera* Camera::Main(th::World& world) {
    for (Camera* camera : world.Index().All<Camera>()) {
        // Activity is checked at each call, so switching an object off hands over to the next main
        // camera.
        if (camera->IsMain() && camera->Object().IsActiveInHierarchy()) {
            return camera;
        }
    }
    return nullptr;
}

}  // namespace th
