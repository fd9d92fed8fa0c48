// The shapes' meshes on host arrays: counts from the tessellation and its
// bounds, unit normals that point outward, triangles wound to face the way
// their normals do, the cube's face and smooth-corner normals, and the
// per-face version of a mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "geometry/Shapes.h"

namespace {

// Double precision, so that the checks add next to no rounding of their own to that of the mesh's
// floats.
struct Vec {
    double x, y, z;
};
Vec Sub(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const Vec& a) { return std::sqrt(Dot(a, a)); }

// The vertex number is not checked; a caller that takes it from an index list has to test its
// range first.
Vec Position(const MeshData& m, unsigned int v) {
    const float* p = &m.vertices[v * kMeshStrideFloats];
    return {p[0], p[1], p[2]};
}
Vec Normal(const MeshData& m, unsigned int v) {
    const float* n = &m.vertices[v * kMeshStrideFloats + kMeshNormalOffset];
    return {n[0], n[1], n[2]};
}

// Used only for failure messages. The switch has no default, so a compiler that warns about
// unhandled enumerators will point here when a shape is added.
const char* Name(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::kPlane: return "plane";
        case ShapeKind::kCube: return "cube";
        case ShapeKind::kCylinder: return "cylinder";
        case ShapeKind::kTorus: return "torus";
        case ShapeKind::kSphere: return "sphere";
    }
    return "";
}

// Where a vertex's outward direction starts: the centre for most closed
// shapes, the nearest point of the ring inside the torus's tube.
Vec Inside(ShapeKind kind, const Vec& p) {
    if (kind == ShapeKind::kTorus) {
        // The ring is the unit circle in the plane z = 0, and scaling p's x and y to length 1
        // gives its nearest point: (1 + kTorusTube, 0, 0) leads to (1, 0, 0). A point on the z
        // axis would divide by zero.
        const double r = std::hypot(p.x, p.y);
        return {p.x / r, p.y / r, 0.0};
    }
    // The plane passes through the origin, so from there its normal would be at right angles to
    // each position and the product 0. Starting at z = -1 makes it 1.
    return {0.0, 0.0, kind == ShapeKind::kPlane ? -1.0 : 0.0};
}

const ShapeKind kKinds[] = {ShapeKind::kPlane, ShapeKind::kCube, ShapeKind::kCylinder, ShapeKind::kTorus,
                            ShapeKind::kSphere};
// 1 x 1 lies below the least that the cylinder, torus and sphere take, so for them it tests the
// smallest mesh they allow.
const std::pair<int, int> kTessellations[] = {{1, 1}, {3, 3}, {4, 7}, {16, 16}, {33, 5}};

TEST(ShapesTest, CountsFollowTheTessellationHeldToEachShapesBounds) {
    // The expected slices and stacks are those after clamping, and the counts follow from them.
    // Plane 0 x 300 becomes 1 x 256: 2 * 257 = 514 vertices and 6 * 256 = 1536 indices. Sphere 256
    // x 1 becomes 255 x 3: 2 + 255 * 2 = 512 vertices and 6 * 255 * 2 = 3060 indices.
    const struct {
        ShapeKind kind;
        int slices, stacks;
        MeshCounts expected;
    } cases[] = {
        {ShapeKind::kPlane, 1, 1, {1, 1, 4, 6}},
        {ShapeKind::kPlane, 4, 2, {4, 2, 15, 48}},
        {ShapeKind::kPlane, 0, 300, {1, 256, 514, 1536}},
        {ShapeKind::kPlane, 256, 256, {256, 256, 66049, 393216}},
        {ShapeKind::kCube, 1, 1, {1, 1, 24, 36}},
        {ShapeKind::kCube, 2, 3, {2, 3, 72, 216}},
        {ShapeKind::kCube, -5, 999, {1, 256, 3084, 9216}},
        {ShapeKind::kCylinder, 8, 1, {8, 1, 34, 96}},
        {ShapeKind::kCylinder, 1, 0, {3, 1, 14, 36}},
        {ShapeKind::kTorus, 8, 4, {8, 4, 32, 192}},
        {ShapeKind::kTorus, 2, 2, {3, 3, 9, 54}},
        {ShapeKind::kSphere, 4, 3, {4, 3, 10, 48}},
        {ShapeKind::kSphere, 256, 1, {255, 3, 512, 3060}},
    };
    for (const auto& c : cases) {
        const MeshCounts counts = CountsOf(c.kind, c.slices, c.stacks);
        SCOPED_TRACE(std::string(Name(c.kind)) + " " + std::to_string(c.slices) + "x" + std::to_string(c.stacks));
        EXPECT_EQ(c.expected.slices, counts.slices);
        EXPECT_EQ(c.expected.stacks, counts.stacks);
        EXPECT_EQ(c.expected.vertices, counts.vertices);
        EXPECT_EQ(c.expected.indices, counts.indices);
        // Built from the unclamped request, so BuildShape has to apply the same bounds as
        // CountsOf. Otherwise arrays sized from the counts would not match the mesh.
        const MeshData mesh = BuildShape(c.kind, c.slices, c.stacks);
        EXPECT_EQ(counts.vertices, mesh.VertexCount());
        EXPECT_EQ(counts.indices, static_cast<int>(mesh.indices.size()));
    }
}

TEST(ShapesTest, BoundsGiveEachShapeAtLeastWhatItsSurfaceNeeds) {
    const struct {
        ShapeKind kind;
        ShapeBounds bounds;
    } cases[] = {
        {ShapeKind::kPlane, {1, 256, 1, 256}}, {ShapeKind::kCube, {1, 256, 1, 256}},
        {ShapeKind::kCylinder, {3, 256, 1, 256}}, {ShapeKind::kTorus, {3, 256, 3, 256}},
        {ShapeKind::kSphere, {3, 255, 3, 255}},
    };
    for (const auto& c : cases) {
        const ShapeBounds b = BoundsOf(c.kind);
        // Tuples compare all four bounds in one expectation.
        EXPECT_EQ(std::make_tuple(c.bounds.leastSlices, c.bounds.mostSlices, c.bounds.leastStacks, c.bounds.mostStacks),
                  std::make_tuple(b.leastSlices, b.mostSlices, b.leastStacks, b.mostStacks))
            << Name(c.kind);
    }
}

// Every index names a vertex; every normal is of unit length and points
// out of the shape; every triangle winds counter-clockwise seen from the
// side its corners' normals point to, so that back-face culling keeps it.
TEST(ShapesTest, NormalsAreUnitAndOutwardAndTrianglesFaceThem) {
    for (ShapeKind kind : kKinds) {
        for (const auto& [slices, stacks] : kTessellations) {
            // Smooth is passed for every kind, so the rules are checked with the flag on and off
            // even where it may change nothing.
            for (bool smooth : {false, true}) {
                SCOPED_TRACE(std::string(Name(kind)) + " " + std::to_string(slices) + "x" + std::to_string(stacks) +
                             (smooth ? " smooth" : ""));
                const MeshData mesh = BuildShape(kind, slices, stacks, smooth);
                // Faults are tallied and checked once per mesh, so a broken mesh reports a few
                // totals rather than a failure for each vertex.
                int badLength = 0, inward = 0, wound = 0, outOfRange = 0;
                for (int v = 0; v < mesh.VertexCount(); v++) {
                    const Vec n = Normal(mesh, static_cast<unsigned int>(v));
                    const Vec p = Position(mesh, static_cast<unsigned int>(v));
                    badLength += std::fabs(Length(n) - 1.0) > 1e-6 ? 1 : 0;
                    // Anything but a clearly positive product is a fault, so a normal along the
                    // surface or a NaN counts too.
                    inward += Dot(n, Sub(p, Inside(kind, p))) > 0.0 ? 0 : 1;
                }
                // Written as t + 2 < size because size() - 2 would wrap round to a huge number for
                // an empty list.
                for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
                    const unsigned int a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
                    // Skipping the triangle matters: Position and Normal would read past the
                    // vertex array with such an index.
                    if (static_cast<int>(std::max({a, b, c})) >= mesh.VertexCount()) {
                        outOfRange++;
                        continue;
                    }
                    // The cross product of the edges a to b and a to c points towards the viewer
                    // who sees a, b, c counter-clockwise.
                    const Vec face = Cross(Sub(Position(mesh, b), Position(mesh, a)),
                                           Sub(Position(mesh, c), Position(mesh, a)));
                    const Vec n = Normal(mesh, a);
                    // All three normals are summed because on a curved surface or a smoothed
                    // corner a single one can lean well away from the face.
                    const Vec sum = {n.x + Normal(mesh, b).x + Normal(mesh, c).x, n.y + Normal(mesh, b).y + Normal(mesh, c).y,
                                     n.z + Normal(mesh, b).z + Normal(mesh, c).z};
                    // A triangle without area has a zero cross product and so counts as wrongly
                    // wound.
                    wound += Dot(face, sum) > 0.0 ? 0 : 1;
                }
                EXPECT_EQ(0, outOfRange);
                EXPECT_EQ(0, badLength);
                EXPECT_EQ(0, inward);
                EXPECT_EQ(0, wound);
            }
        }
    }
}

// The positions lie on the surface each shape names.
TEST(ShapesTest, PositionsLieOnTheirSurface) {
    // Each function returns 0 on the surface and grows with the distance from it. For the cube the
    // largest coordinate must be 1 in magnitude: (1, 0.5, 0) gives 0 and (0.9, 0.5, 0) gives 0.1.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    const struct {
        ShapeKind kind;
        double (*offSurface)(const Vec& p);
    } cases[] = {
        {ShapeKind::kPlane, [](const Vec& p) { return std::fabs(p.z) + std::max(0.0, std::max(std::fabs(p.x), std::fabs(p.y)) - 1.0); }},
        {ShapeKind::kCube, [](const Vec& p) { return std::fabs(std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}) - 1.0); }},
        {ShapeKind::kCylinder,
         [](const Vec& p) {
             // The cylinder's axis is y, so the radius is taken across x and z; the torus below
             // goes round the z axis instead.
             const double r = std::hypot(p.x, p.z);
             // On the side, or on a cap within the rim.
             return std::fabs(p.y) == 1.0 ? std::max(0.0, r - 1.0 - 1e-7) : std::fabs(r - 1.0) + std::max(0.0, std::fabs(p.y) - 1.0);
         }},
        {ShapeKind::kTorus, [](const Vec& p) { return std::fabs(std::hypot(std::hypot(p.x, p.y) - 1.0, p.z) - kTorusTube); }},
        {ShapeKind::kSphere, [](const Vec& p) { return std::fabs(Length(p) - 1.0); }},
    };
    for (const auto& c : cases) {
        const MeshData mesh = BuildShape(c.kind, 12, 9);
        // Keeping only the greatest deviation gives one figure per shape to hold against the
        // tolerance of float rounding.
        double worst = 0.0;
        for (int v = 0; v < mesh.VertexCount(); v++) {
            worst = std::max(worst, c.offSurface(Position(mesh, static_cast<unsigned int>(v))));
        }
        EXPECT_LT(worst, 1e-6) << Name(c.kind);
    }
}

// Face normals: six directions, each along an axis. Smooth corners: the
// same positions, a face's inner vertices keep its normal, an edge's take
// the mean of two faces', a corner's of three.
TEST(ShapesTest, CubeHasFaceNormalsOrSmoothCorners) {
    const MeshData faces = BuildShape(ShapeKind::kCube, 2, 2, false);
    const MeshData smooth = BuildShape(ShapeKind::kCube, 2, 2, true);
    // The loop below pairs the two meshes vertex by vertex, so they must agree in size and order
    // before it starts.
    ASSERT_EQ(faces.vertices.size(), smooth.vertices.size());
    ASSERT_EQ(faces.indices, smooth.indices);
    std::set<std::tuple<float, float, float>> faceNormals;
    const double r2 = 1.0 / std::sqrt(2.0), r3 = 1.0 / std::sqrt(3.0);
    int inner = 0, edge = 0, corner = 0;
    for (int v = 0; v < faces.VertexCount(); v++) {
        const unsigned int u = static_cast<unsigned int>(v);
        const Vec p = Position(faces, u), pSmooth = Position(smooth, u);
        EXPECT_EQ(0.0, Length(Sub(p, pSmooth)));
        const Vec n = Normal(faces, u), m = Normal(smooth, u);
        faceNormals.insert({static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)});
        // Counts the cube faces the vertex lies on: (1, 0, 0) is on one, (1, 1, 0) on two, (1, 1,
        // 1) on three. The exact comparison needs coordinates of precisely 1 or -1.
        const int onSides = (std::fabs(p.x) == 1.0) + (std::fabs(p.y) == 1.0) + (std::fabs(p.z) == 1.0);
        // Indexed by onSides. The mean of k axis normals, made unit length, has k components of 1
        // / sqrt(k): 1, 0.707 or 0.577. Entry 0 only fills the place, as a vertex on the surface
        // is on at least one face. These are also the products with the face normal, hence the
        // limit of 0.5 below.
        const double expected[4] = {0.0, 1.0, r2, r3};
        for (const double component : {m.x, m.y, m.z}) {
            EXPECT_TRUE(component == 0.0 || std::fabs(std::fabs(component) - expected[onSides]) < 1e-7)
                << "vertex " << v << " on " << onSides << " sides has " << component;
        }
        // The smooth normal leans the way of the face normal.
        EXPECT_GT(Dot(n, m), 0.5);
        inner += onSides == 1;
        edge += onSides == 2;
        corner += onSides == 3;
    }
    // The set merges equal normals, so the 54 vertices must leave just one for each face.
    EXPECT_EQ(6u, faceNormals.size());
    for (const auto& [x, y, z] : faceNormals) {
        // Among unit vectors only those along an axis have magnitudes that add up to 1; (0.6, 0.8,
        // 0) would give 1.4.
        EXPECT_EQ(1.0f, std::fabs(x) + std::fabs(y) + std::fabs(z));
    }
    // 2 x 2 quads a face: its centre, four edge midpoints, four corners.
    EXPECT_EQ(6, inner);
    EXPECT_EQ(24, edge);
    EXPECT_EQ(24, corner);
}

// Each triangle of the flat mesh: its own three vertices at the original
// corners, one normal for all three, of unit length, at right angles to
// its edges and on the side the original corners' normals point to.
TEST(ShapesTest, FlatMeshGivesEachTriangleItsOwnNormal) {
    for (ShapeKind kind : kKinds) {
        const MeshData mesh = BuildShape(kind, 6, 5);
        const MeshData flat = FlatMesh(mesh);
        SCOPED_TRACE(Name(kind));
        // Both sizes are asserted because the loop reads the two meshes with the same t + k.
        ASSERT_EQ(mesh.indices.size(), flat.indices.size());
        ASSERT_EQ(static_cast<int>(mesh.indices.size()), flat.VertexCount());
        int faults = 0;
        for (std::size_t t = 0; t + 2 < flat.indices.size(); t += 3) {
            for (std::size_t k = 0; k < 3; k++) {
                // No vertex is shared in the flat mesh, so its index list simply counts up: 0, 1,
                // 2, 3 and so on.
                faults += flat.indices[t + k] == t + k ? 0 : 1;
                faults += Length(Sub(Position(flat, static_cast<unsigned int>(t + k)), Position(mesh, mesh.indices[t + k]))) == 0.0 ? 0 : 1;
            }
            const unsigned int a = static_cast<unsigned int>(t);
            const Vec n = Normal(flat, a);
            // The three normals must be identical, not just close, or the shading would vary
            // across the triangle.
            faults += Length(Sub(n, Normal(flat, a + 1))) == 0.0 && Length(Sub(n, Normal(flat, a + 2))) == 0.0 ? 0 : 1;
            faults += std::fabs(Length(n) - 1.0) < 1e-6 ? 0 : 1;
            // Being at right angles to two edges from the same corner is enough: the third edge is
            // their difference.
            faults += std::fabs(Dot(n, Sub(Position(flat, a + 1), Position(flat, a)))) < 1e-6 ? 0 : 1;
            faults += std::fabs(Dot(n, Sub(Position(flat, a + 2), Position(flat, a)))) < 1e-6 ? 0 : 1;
            faults += Dot(n, Normal(mesh, mesh.indices[t])) > 0.0 ? 0 : 1;
        }
        EXPECT_EQ(0, faults);
    }
    // A curved surface's face normals are not its vertices' own.
    const MeshData sphere = BuildShape(ShapeKind::kSphere, 8, 8);
    const MeshData flatSphere = FlatMesh(sphere);
    // This fails if FlatMesh merely copied the corner's normal. The sphere's stacks are 22.5
    // degrees apart, so facet and corner normals differ by far more than rounding.
    EXPECT_GT(Length(Sub(Normal(flatSphere, 0), Normal(sphere, sphere.indices[0]))), 0.05);
}

TEST(ShapesTest, FlatMeshKeepsTheMeanNormalOfATriangleWithoutArea) {
    MeshData mesh;
    // Six floats a vertex, position then normal. The points 0, 1 and 2 on the x axis are in line,
    // so their cross product is zero and gives no direction. The corner normals add up to (1, 2,
    // 0), of length sqrt(5).
    mesh.vertices = {0, 0, 0, 1, 0, 0,  1, 0, 0, 0, 1, 0,  2, 0, 0, 0, 1, 0};
    mesh.indices = {0, 1, 2};
    const MeshData flat = FlatMesh(mesh);
    ASSERT_EQ(3, flat.VertexCount());
    // The last vertex came in with the normal (0, 1, 0), so finding the mean here shows that its
    // own was replaced.
    const Vec n = Normal(flat, 2);
    EXPECT_NEAR(1.0 / std::sqrt(5.0), n.x, 1e-7);
    EXPECT_NEAR(2.0 / std::sqrt(5.0), n.y, 1e-7);
    EXPECT_EQ(0.0, n.z);
}

TEST(ShapesTest, RotationTurnsPositionsAndNormalsAlike) {
    MeshData mesh = BuildShape(ShapeKind::kPlane, 1, 1);
    // The rows act on a column vector: y becomes -z and z becomes y. The normal (0, 0, 1) turns
    // into (0, -1, 0); the transposed matrix would give (0, 1, 0) and fail.
    const double quarterTurnAboutX[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    RotateMesh(&mesh, quarterTurnAboutX);
    for (int v = 0; v < mesh.VertexCount(); v++) {
        const Vec n = Normal(mesh, static_cast<unsigned int>(v));
        // Exact comparisons hold because the matrix has only 0, 1 and -1, so nothing is rounded.
        EXPECT_EQ(0.0, n.x);
        EXPECT_EQ(-1.0, n.y);
        EXPECT_EQ(0.0, n.z);
        EXPECT_EQ(0.0, Position(mesh, static_cast<unsigned int>(v)).y);
    }
    // The corner goes to (1, 0, 1), which shows that positions turn the same way as the normals; y
    // = 0 alone would hold for a turn in either direction.
    EXPECT_EQ(1.0, Position(mesh, 3).z);  // the plane's corner (1, 1, 0)
}

}  // namespace
