#include "platform/navigation/BoxGeometry.h"

#include <algorithm>

namespace th {

namespace {

// Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2; each face lists its corners
// in order around it, after the direction it faces in the box's own axes (a flat box, such as a
// floor of no thickness, has no inside to tell the outward side from).
struct Face {
    Vec3 outward;
    int corners[4];
};
constexpr Face kFaces[6] = {{{-1, 0, 0}, {0, 2, 6, 4}}, {{1, 0, 0}, {1, 5, 7, 3}},
                            {{0, -1, 0}, {0, 4, 5, 1}}, {{0, 1, 0}, {2, 3, 7, 6}},
                            {{0, 0, -1}, {0, 1, 3, 2}}, {{0, 0, 1}, {4, 6, 7, 5}}};

void AppendVertex(std::vector<float>& vertices, Vec3 v) {
    vertices.insert(vertices.end(), {v.x, v.y, v.z});
}

float Cross2D(Vec3 o, Vec3 a, Vec3 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Andrew's monotone chain over the corners projected on the ground plane.
std::vector<Vec3> ConvexOutline(std::array<Vec3, 8> points) {
    std::sort(points.begin(), points.end(),
              [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    std::vector<Vec3> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross2D(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross2D(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

}  // namespace

std::array<Vec3, 8> BoxCorners(const NavigationShape& box) {
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        Vec3 local{(i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                   (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                   (i & 4) ? box.halfExtents.z : -box.halfExtents.z};
        corners[i] = box.center + box.rotation * local;
    }
    return corners;
}

void AppendBoxTriangles(const NavigationShape& box, std::vector<float>& vertices,
                        std::vector<int>& triangles) {
    const std::array<Vec3, 8> corners = BoxCorners(box);
    const int base = static_cast<int>(vertices.size() / 3);
    for (Vec3 corner : corners) {
        AppendVertex(vertices, corner);
    }
    for (const Face& face : kFaces) {
        const Vec3 outward = box.rotation * face.outward;
        for (int t = 0; t < 2; ++t) {
            int a = face.corners[0], b = face.corners[1 + t], c = face.corners[2 + t];
            Vec3 normal = Cross(corners[b] - corners[a], corners[c] - corners[a]);
            if (Dot(normal, outward) < 0) {
                std::swap(b, c);
            }
            triangles.insert(triangles.end(), {base + a, base + b, base + c});
        }
    }
}

BoxFootprint FootprintOf(const NavigationShape& box) {
    const std::array<Vec3, 8> corners = BoxCorners(box);
    BoxFootprint footprint{{}, corners[0], corners[0]};
    for (Vec3 c : corners) {
        footprint.min = {std::min(footprint.min.x, c.x), std::min(footprint.min.y, c.y),
                         std::min(footprint.min.z, c.z)};
        footprint.max = {std::max(footprint.max.x, c.x), std::max(footprint.max.y, c.y),
                         std::max(footprint.max.z, c.z)};
    }
    for (Vec3 v : ConvexOutline(corners)) {
        AppendVertex(footprint.outline, v);
    }
    return footprint;
}

}  // namespace th
