#include "app/desktop/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace th {
namespace {

using Point = std::array<long, 3>;  // a vertex position in hundred-thousandths, to compare positions exactly

Point Quantised(const float (&p)[3]) {
    return {std::lround(p[0] * 1e5), std::lround(p[1] * 1e5), std::lround(p[2] * 1e5)};
}

// Every primitive is a closed surface (each edge shared by exactly two of its triangles, so no
// face is missing) whose stored normals face outwards, and encloses the volume its shape should:
// a face lost to the optimiser shows as an open edge and a volume short. (Slivers of no area,
// which show nothing, are left out.)
TEST(PrimitiveMeshTest, EachShapeIsClosedFacesOutwardsAndHoldsItsVolume) {
    constexpr float kPolygon = 0.75f;  // the 12-sided section of radius 0.5: 6 r^2 sin(30 degrees)
    struct Case {
        const char* name;
        MeshShape shape;
        float volume;
    };
    const Case cases[] = {
        {"box", MeshShape::Box, 1.0f},
        {"cylinder", MeshShape::Cylinder, kPolygon},
        {"cone", MeshShape::Cone, kPolygon / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MeshVertex> vertices = BuildPrimitive(c.shape);
        ASSERT_FALSE(vertices.empty());
        ASSERT_EQ(vertices.size() % 3, 0u);
        std::map<std::pair<Point, Point>, int> edges;
        double volume = 0;
        for (std::size_t i = 0; i < vertices.size(); i += 3) {
            const float(&a)[3] = vertices[i].position;
            const float(&b)[3] = vertices[i + 1].position;
            const float(&d)[3] = vertices[i + 2].position;
            const float(&n)[3] = vertices[i].normal;
            const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const double ad[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
            const double cross[3] = {ab[1] * ad[2] - ab[2] * ad[1], ab[2] * ad[0] - ab[0] * ad[2],
                                     ab[0] * ad[1] - ab[1] * ad[0]};
            if (std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]) < 1e-9) {
                continue;
            }
            const double centroid[3] = {(a[0] + b[0] + d[0]) / 3.0, (a[1] + b[1] + d[1]) / 3.0,
                                        (a[2] + b[2] + d[2]) / 3.0};
            EXPECT_GT(n[0] * centroid[0] + n[1] * centroid[1] + n[2] * centroid[2], 0)
                << "triangle " << i / 3;
            volume += (a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) +
                       a[2] * (b[0] * d[1] - b[1] * d[0])) /
                      6;
            const Point corners[3] = {Quantised(a), Quantised(b), Quantised(d)};
            for (int e = 0; e < 3; ++e) {
                Point from = corners[e], to = corners[(e + 1) % 3];
                if (from == to) {
                    continue;
                }
                ++edges[from < to ? std::make_pair(from, to) : std::make_pair(to, from)];
            }
        }
        for (const auto& [edge, uses] : edges) {
            EXPECT_EQ(uses, 2) << "an edge not shared by two triangles";
        }
        EXPECT_NEAR(std::abs(volume), c.volume, 1e-4);
    }
}

}  // namespace
}  // namespace th
