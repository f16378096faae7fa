#include "platform/presentation/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace th {

void Camera::Describe(Fields& f) {
    f("fieldOfView", _fieldOfView);
    f("near", _near);
    f("far", _far);
    f("isMain", _isMain);
}

Camera* Camera::Main(th::Engine& engine) {
    for (Component* component : engine.Components()) {
        auto* camera = dynamic_cast<Camera*>(component);
        if (camera && camera->IsMain() && camera->Object().IsActiveInHierarchy()) {
            return camera;
        }
    }
    return nullptr;
}

}  // namespace th
