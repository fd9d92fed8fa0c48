// A ray against the shapes' meshes on the host, as the rasteriser fills
// them: the nearest triangle that faces the ray, the parameter and the
// corners' weights of the point, and no triangle that is culled, seen edge
// on, beside the ray or beyond its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "geometry/MeshRay.h"

namespace {

// Two planes of 2 x 2 quads, both facing +z: the unit plane at z = 0 and,
// after it in the mesh, the same lifted to z = 0.5, so that the nearer one
// is not the first met.
MeshData TwoPlanes() {
    MeshData mesh = BuildShape(ShapeKind::kPlane, 2, 2);
    const MeshData upper = BuildShape(ShapeKind::kPlane, 2, 2);
    const unsigned int base = static_cast<unsigned int>(mesh.VertexCount());
    for (int v = 0; v < upper.VertexCount(); v++) {
        const float* from = &upper.vertices[static_cast<std::size_t>(v) * kMeshStrideFloats];
        mesh.vertices.insert(mesh.vertices.end(), {from[0], from[1], 0.5f, from[3], from[4], from[5]});
    }
    for (unsigned int i : upper.indices) {
        mesh.indices.push_back(base + i);
    }
    return mesh;
}

// The point the hit's weights give on its triangle.
VectorR3 Blend(const MeshData& mesh, const MeshRayHit& hit) {
    VectorR3 p;
    for (int c = 0; c < 3; c++) {
        const float* v = &mesh.vertices[static_cast<std::size_t>(hit.corner[c]) * kMeshStrideFloats];
        p = AddScaled(p, hit.weight[c], VectorR3(v[0], v[1], v[2]));
    }
    return p;
}

}  // namespace

TEST(MeshRayTest, TheNearestFacingTriangleHoldsTheRay) {
    const MeshData plane = BuildShape(ShapeKind::kPlane, 2, 2);
    const MeshData planes = TwoPlanes();
    const MeshData cube = BuildShape(ShapeKind::kCube, 3, 3);
    const struct {
        const char* what;
        const MeshData* mesh;
        VectorR3 origin, direction;
        double tMost;
        bool hit;
        double t;
    } cases[] = {
        {"the plane from above", &plane, {0.25, 0.5, 5.0}, {0.0, 0.0, -1.0}, 10.0, true, 5.0},
        {"the plane on a slant", &plane, {-1.0, 0.0, 2.0}, {0.5, 0.25, -1.0}, 10.0, true, 2.0},
        {"the plane from below: culled", &plane, {0.25, 0.5, -5.0}, {0.0, 0.0, 1.0}, 10.0, false, 0.0},
        {"beside the plane", &plane, {1.25, 0.5, 5.0}, {0.0, 0.0, -1.0}, 10.0, false, 0.0},
        {"the plane beyond the ray's end", &plane, {0.25, 0.5, 5.0}, {0.0, 0.0, -1.0}, 4.9, false, 0.0},
        {"the plane behind the ray's origin", &plane, {0.25, 0.5, -1.0}, {0.0, 0.0, -1.0}, 10.0, false, 0.0},
        {"the plane edge on", &plane, {-3.0, 0.1, 0.0}, {1.0, 0.0, 0.0}, 10.0, false, 0.0},
        {"through a corner the quads share", &plane, {0.0, 0.0, 1.0}, {0.0, 0.0, -2.0}, 1.0, true, 0.5},
        {"the nearer of two planes, listed second", &planes, {0.3, -0.7, 3.0}, {0.0, 0.0, -1.0}, 10.0, true, 2.5},
        {"the cube's near face, not its far one", &cube, {4.0, 0.2, -0.3}, {-1.0, 0.0, 0.0}, 10.0, true, 3.0},
        {"the cube from inside: every face culled", &cube, {0.0, 0.0, 0.0}, {0.3, 0.2, 1.0}, 10.0, false, 0.0},
        {"the cube past its corner", &cube, {1.1, 1.1, 5.0}, {0.0, 0.0, -1.0}, 10.0, false, 0.0},
    };
    for (const auto& c : cases) {
        const MeshRayHit hit = MeetMeshAlongRay(*c.mesh, c.origin, c.direction, c.tMost);
        ASSERT_EQ(c.hit, hit.hit) << c.what;
        if (!hit.hit) {
            continue;
        }
        EXPECT_NEAR(c.t, hit.t, 1e-12) << c.what;
        double sum = 0.0;
        for (double w : hit.weight) {
            EXPECT_GE(w, -1e-12) << c.what;
            sum += w;
        }
        EXPECT_NEAR(1.0, sum, 1e-12) << c.what;
        // The weights put the point where the ray is.
        const VectorR3 on = AddScaled(c.origin, hit.t, c.direction), blended = Blend(*c.mesh, hit);
        EXPECT_NEAR(on.x, blended.x, 1e-9) << c.what;
        EXPECT_NEAR(on.y, blended.y, 1e-9) << c.what;
        EXPECT_NEAR(on.z, blended.z, 1e-9) << c.what;
    }
}

TEST(MeshRayTest, EveryVertexLiesWithinTheReach) {
    EXPECT_DOUBLE_EQ(std::sqrt(2.0), MeshReach(BuildShape(ShapeKind::kPlane, 4, 4)));
    EXPECT_DOUBLE_EQ(std::sqrt(3.0), MeshReach(BuildShape(ShapeKind::kCube, 2, 2)));
    EXPECT_NEAR(1.0, MeshReach(BuildShape(ShapeKind::kSphere, 16, 16)), 1e-6);
    EXPECT_NEAR(1.0 + kTorusTube, MeshReach(BuildShape(ShapeKind::kTorus, 12, 8)), 1e-6);
    EXPECT_EQ(0.0, MeshReach(MeshData()));
}
