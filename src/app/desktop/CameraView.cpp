/*
 * Builds the camera's basis, lens and clip matrix for a frame, and maps world points to screen
 * pixels. Of picks the pose and hands it to Looking, which repairs unusable lens values before
 * deriving the rest. Project and PixelsPerUnit use the same basis and lens instead of the matrix,
 * so a change to one path must be made in the other.
 */
#include "app/desktop/CameraView.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/presentation/Camera.h"

namespace th {

CameraView CameraView::Of(const Camera* camera, float aspect) {
    if (camera) {
        const th::Transform& pose = camera->Object().Transform();
        return Looking(pose.Position(), pose.Forward(), pose.Up(), camera->FieldOfView(), camera->Near(),
                       camera->Far(), aspect);
    }
    Vec3 eye{0, 18, -16};
    return Looking(eye, (Vec3{} - eye).Normalized(), Vec3::Up(), 50, 0.3f, 200, aspect);
}

CameraView CameraView::Looking(Vec3 position, Vec3 forward, Vec3 up, float fovDegrees, float nearPlane,
                               float farPlane, float aspect) {
    CameraView view;
    view.position = position;
    view.forward = forward.Normalized();
    // This cross product order gives +x for up +y and forward +z. The given up must not be
    // parallel to forward, or the product is zero.
    view.right = Cross(up, view.forward).Normalized();
    view.up = Cross(view.forward, view.right);
    view.tanHalfFov = std::tan(Clamp(fovDegrees, 1, 179) * kDegToRad * 0.5f);
    view.aspect = aspect > 0 ? aspect : 1;
    view.nearPlane = nearPlane > 0 ? nearPlane : 0.01f;
    // Keeps far beyond near, so the divisions by f - n below cannot hit zero.
    view.farPlane = farPlane > view.nearPlane ? farPlane : view.nearPlane + 1;

    // The view keeps the scene's handedness (+z looks into the screen), so clip w is +depth.
    float fy = 1.0f / view.tanHalfFov;
    float fx = fy / view.aspect;
    float n = view.nearPlane, f = view.farPlane;
    // Maps near to -1 and far to +1 after the divide by w: n = 1 and f = 3 give a = 2 and b = -3,
    // so depth 1 yields -1 and depth 3 yields 3 / 3.
    float a = (f + n) / (f - n);
    float b = -2 * f * n / (f - n);
    Vec3 r = view.right, u = view.up, d = view.forward;
    float tr = -Dot(r, position), tu = -Dot(u, position), td = -Dot(d, position);
    // Rows of the clip transform: x = fx * right, y = fy * up, z = a * depth + b, w = depth.
    float rows[4][4] = {{fx * r.x, fx * r.y, fx * r.z, fx * tr},
                        {fy * u.x, fy * u.y, fy * u.z, fy * tu},
                        {a * d.x, a * d.y, a * d.z, a * td + b},
                        {d.x, d.y, d.z, td}};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            view.viewProjection[column * 4 + row] = rows[row][column];
        }
    }
    return view;
}

bool CameraView::Project(Vec3 world, float screenWidth, float screenHeight, float& screenX, float& screenY,
                         float& depth) const {
    Vec3 offset = world - position;
    depth = Dot(offset, forward);
    // Rejects points at or behind the eye before dividing; depth is already set then, but the
    // screen position is not.
    if (depth <= 1e-4f) {
        return false;
    }
    float ndcX = Dot(offset, right) / (depth * tanHalfFov * aspect);
    float ndcY = Dot(offset, up) / (depth * tanHalfFov);
    screenX = (ndcX * 0.5f + 0.5f) * screenWidth;
    // Screen y grows downwards, so the sign flips: ndcY 1 is row 0.
    screenY = (0.5f - ndcY * 0.5f) * screenHeight;
    return true;
}

float CameraView::PixelsPerUnit(float depth, float screenHeight) const {
    return depth > 1e-4f ? screenHeight * 0.5f / (depth * tanHalfFov) : 0;
}

}  // namespace th
