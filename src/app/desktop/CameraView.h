#pragma once

#include <array>

#include "platform/core/Math.h"

namespace th {

class Camera;

// The main camera as the renderer and the interface see it for one frame: its basis, lens and
// the combined view-projection matrix (column-major, for GL).
struct CameraView {
    Vec3 position;
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 forward{0, 0, 1};
    float tanHalfFov = 0.466f;
    float aspect = 9.0f / 16.0f;
    float nearPlane = 0.3f;
    float farPlane = 200;
    std::array<float, 16> viewProjection{};

    // The camera on a screen of that aspect; with none, a view from above and behind the
    // origin so a scene without a camera still shows something.
    static CameraView Of(const Camera* camera, float aspect);
    static CameraView Looking(Vec3 position, Vec3 forward, Vec3 up, float fovDegrees, float nearPlane,
                              float farPlane, float aspect);

    // Screen pixels (origin top left) of a world point and its distance along the view;
    // false when the point is behind the camera.
    bool Project(Vec3 world, float screenWidth, float screenHeight, float& screenX, float& screenY,
                 float& depth) const;
    // Screen pixels per world unit at that depth.
    float PixelsPerUnit(float depth, float screenHeight) const;
};

}  // namespace th
