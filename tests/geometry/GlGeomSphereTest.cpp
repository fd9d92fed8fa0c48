// The sphere mesh on plain host arrays: counts and layouts, exact vertices
// and index lists of small spheres, and the shape of every mesh the program
// can make (closed, every triangle facing outward).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "geometry/GlGeomSphere.h"
#include "tests/support/PlatformRuntime.h"

namespace {

// One vertex layout to run a test on. Positions belong to each layout, so only the two optional
// parts have flags; the name goes into the failure trace.
struct Layout {
    const char* name;
    bool normals;
    bool texcoords;
};

// The order matters: SeamColumnRepeatsColumnZeroWithSOne picks entries 2 and 3 by position as the
// layouts with texture coordinates.
const Layout kLayouts[] = {
    {"positions only", false, false},
    {"positions and normals", true, false},
    {"positions and texture coordinates", false, true},
    {"all three", true, true},
};

// A sphere's fill with a guard zone behind each array: the fill must write
// exactly the counted floats and indices, and nothing past them.
struct Mesh {
    SphereCounts counts;
    std::vector<float> vertices;
    std::vector<unsigned int> indices;

    // The index is not checked against the counts, and the pointer holds only as long as the mesh
    // lives and its vector is not resized.
    const float* Vertex(unsigned int index) const {
        return &vertices[static_cast<size_t>(index) * static_cast<size_t>(counts.strideFloats)];
    }
};

const size_t kGuard = 64;
// Far above the largest vertex count used here (64772 at 255 x 255), so an index the fill skipped
// cannot pass for a vertex.
const unsigned int kIndexGuard = 0xDEADBEEFu;

// The array sizes and offsets come from SphereCounts, the data from the sphere, so the tests on a
// Mesh check the two against each other. Callers pass sizes from 3 to 255, the range Remesh leaves
// as it is.
Mesh Fill(int slices, int stacks, bool normals, bool texcoords) {
    GlGeomSphere sphere(slices, stacks);
    Mesh mesh;
    mesh.counts = SphereCounts::For(slices, stacks, normals, texcoords);
    // A finite coordinate never equals NaN, so each float still NaN after the fill was not
    // written.
    mesh.vertices.assign(static_cast<size_t>(mesh.counts.vertexFloats) + kGuard,
                         std::numeric_limits<float>::quiet_NaN());
    mesh.indices.assign(static_cast<size_t>(mesh.counts.indices) + kGuard, kIndexGuard);
    sphere.FillMeshBuffers(mesh.vertices.data(), mesh.indices.data(), 0, mesh.counts.normalOffset,
                           mesh.counts.texOffset, mesh.counts.strideFloats);
    return mesh;
}

// Unlike ==, this tells -0.0f from 0.0f and accepts no rounding difference, however small.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Copies count indices starting at from. The range must end within the array, whose guard zone
// counts as part of it.
std::vector<unsigned int> Indices(const Mesh& mesh, size_t from, size_t count) {
    return std::vector<unsigned int>(mesh.indices.begin() + static_cast<std::ptrdiff_t>(from),
                                     mesh.indices.begin() + static_cast<std::ptrdiff_t>(from + count));
}

}  // namespace

TEST(GlGeomSphereTest, CountsOfEveryLayout) {
    // For 16 x 16 with positions only: two poles and 16 columns of 15 vertices make 242, at 3
    // floats of 4 bytes 2904 bytes; 6 * 16 * 15 is 1440 indices. Texture coordinates add a seam
    // column, 2 + 17 * 15 = 257 vertices, but no triangles. An offset of -1 marks a part the
    // layout lacks.
    const struct {
        int slices, stacks;
        bool normals, texcoords;
        int stride, normalOffset, texOffset, columns, vertices, vertexBytes, indices, indexBytes;
    } cases[] = {
        {16, 16, false, false, 3, -1, -1, 16, 242, 2904, 1440, 5760},
        {16, 16, true, false, 6, 3, -1, 16, 242, 5808, 1440, 5760},
        {16, 16, false, true, 5, -1, 3, 17, 257, 5140, 1440, 5760},
        {16, 16, true, true, 8, 3, 6, 17, 257, 8224, 1440, 5760},
        {8, 8, true, false, 6, 3, -1, 8, 58, 1392, 336, 1344},
        {32, 32, true, false, 6, 3, -1, 32, 994, 23856, 5952, 23808},
        {255, 255, false, false, 3, -1, -1, 255, 64772, 777264, 6 * 255 * 254, 24 * 255 * 254},
        {3, 3, false, false, 3, -1, -1, 3, 8, 96, 36, 144},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slices << " x " << c.stacks << ", normals "
                                        << c.normals << ", texcoords " << c.texcoords);
        const SphereCounts n = SphereCounts::For(c.slices, c.stacks, c.normals, c.texcoords);
        EXPECT_EQ(c.stride, n.strideFloats);
        EXPECT_EQ(c.normalOffset, n.normalOffset);
        EXPECT_EQ(c.texOffset, n.texOffset);
        EXPECT_EQ(c.columns, n.columns);
        EXPECT_EQ(c.vertices, n.vertices);
        EXPECT_EQ(c.vertexBytes, n.vertexBytes);
        EXPECT_EQ(c.indices, n.indices);
        EXPECT_EQ(c.indexBytes, n.indexBytes);
        // The sphere's own element count has to agree with the table too, since a draw and a
        // buffer sized from different counts would not fit together.
        EXPECT_EQ(c.indices, GlGeomSphere(c.slices, c.stacks).GetNumElements());
    }
}

TEST(GlGeomSphereTest, FillWritesExactlyTheCountedData) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        // Unequal slices and stacks show up a swap of the two: 7 x 5 has 2 + 7 * 4 = 30 vertices
        // without texture coordinates, 5 x 7 would have 32.
        const Mesh mesh = Fill(7, 5, layout.normals, layout.texcoords);
        const size_t floats = static_cast<size_t>(mesh.counts.vertexFloats);
        for (size_t k = 0; k < mesh.vertices.size(); k++) {
            // The equality tests both directions at once: a float below the count must have been
            // written, and one from the count on must still be NaN.
            ASSERT_EQ(k < floats, !std::isnan(mesh.vertices[k])) << "float " << k;
        }
        const size_t indices = static_cast<size_t>(mesh.counts.indices);
        for (size_t k = 0; k < mesh.indices.size(); k++) {
            if (k < indices) {
                ASSERT_LT(mesh.indices[k], static_cast<unsigned>(mesh.counts.vertices)) << k;
            } else {
                ASSERT_EQ(kIndexGuard, mesh.indices[k]) << "index " << k << " past the end";
            }
        }
    }
}

TEST(GlGeomSphereTest, PolesInEveryLayout) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const Mesh mesh = Fill(16, 16, layout.normals, layout.texcoords);
        const SphereCounts& n = mesh.counts;
        // Vertex 0 is the pole at y = -1 and vertex 1 the one at y = +1, whatever the layout,
        // because the poles come before the columns.
        const struct {
            unsigned int vertex;
            float y, t;
        } poles[] = {{0, -1.0f, 0.0f}, {1, 1.0f, 1.0f}};
        for (const auto& pole : poles) {
            const float* v = mesh.Vertex(pole.vertex);
            // The zeros are negative and compared by their bits, so a change in how the signs are
            // applied fails here even though 0.0f == -0.0f.
            const float expected[3] = {-0.0f, pole.y, -0.0f};
            for (int c = 0; c < 3; c++) {
                EXPECT_TRUE(SameBits(expected[c], v[c])) << "vertex " << pole.vertex << " [" << c << "]";
                if (n.normalOffset >= 0) {
                    // On a unit sphere about the origin the normal is the position itself, so the
                    // same expected values serve for both.
                    EXPECT_TRUE(SameBits(expected[c], v[n.normalOffset + c]))
                        << "normal of vertex " << pole.vertex << " [" << c << "]";
                }
            }
            // A pole is a single vertex shared by all slices, so it has one s for them all, the
            // middle value 0.5.
            if (n.texOffset >= 0) {
                EXPECT_EQ(0.5f, v[n.texOffset]);
                EXPECT_EQ(pole.t, v[n.texOffset + 1]);
            }
        }
    }
}

TEST(GlGeomSphereTest, ThreeByThree) {
    const Mesh mesh = Fill(3, 3, false, false);
    // Column i holds vertices 2 + 2i and 3 + 2i, with 0 and 1 as the poles. Each slice takes 12
    // indices: a triangle at vertex 0, two for the quad, one at vertex 1. The last slice pairs
    // column 2 (6, 7) with column 0 (2, 3) again.
    const std::vector<unsigned int> expected = {
        0, 4, 2, 2, 4, 5, 2, 5, 3, 3, 5, 1, 0, 6, 4, 4, 6, 7,
        4, 7, 5, 5, 7, 1, 0, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 1};
    EXPECT_EQ(expected, Indices(mesh, 0, 36));

    // Vertex 4 is column 1 (theta = 2 pi / 3) at stack 1 (phi = pi / 3).
    const float* v = mesh.Vertex(4);
    // x is -sin(phi) * sin(theta) = -(0.866 * 0.866) = -0.75, y is -cos(phi) = -0.5, and z is
    // -sin(phi) * cos(theta) = 0.866 * 0.5 = 0.433.
    EXPECT_NEAR(-0.75, v[0], 1e-6);
    EXPECT_NEAR(-0.5, v[1], 1e-6);
    EXPECT_NEAR(std::sqrt(3.0) / 4, v[2], 1e-6);
    // The single-precision recipe, step by step.
    const float theta = (1.0f * 6.2831855f) / 3.0f;
    // The order of operations counts: phi divides before it multiplies by pi, while theta
    // multiplies first. Swapping either can change the last bit, which the comparisons below would
    // see.
    const float phi = (1.0f / 3.0f) * 3.1415927f;
    // The sine is taken in double and rounded to float once; a single-precision sine could round
    // differently.
    const float sinPhi = static_cast<float>(std::sin(static_cast<double>(phi)));
    EXPECT_TRUE(SameBits(-(sinPhi * static_cast<float>(std::sin(static_cast<double>(theta)))), v[0]));
    EXPECT_TRUE(SameBits(-static_cast<float>(std::cos(static_cast<double>(phi))), v[1]));
    EXPECT_TRUE(SameBits(-(sinPhi * static_cast<float>(std::cos(static_cast<double>(theta)))), v[2]));
}

TEST(GlGeomSphereTest, SixteenBySixteenIndexLists) {
    const Mesh plain = Fill(16, 16, true, false);
    const Mesh textured = Fill(16, 16, true, true);
    // A slice has two pole triangles and 14 quads of two triangles, 30 triangles or 90 indices.
    // Column i starts at vertex 2 + 15i, so column 1 starts at 17, column 15 at 227 and the seam
    // column at 242.
    const size_t perSlice = 6 * 15;
    const std::vector<unsigned int> firstSliceStart = {0, 17, 2, 2, 17, 18, 2, 18, 3, 3, 18, 19};
    const std::vector<unsigned int> firstSliceEnd = {15, 31, 16, 16, 31, 1};
    for (const Mesh* mesh : {&plain, &textured}) {
        EXPECT_EQ(firstSliceStart, Indices(*mesh, 0, 12));
        EXPECT_EQ(firstSliceEnd, Indices(*mesh, perSlice - 6, 6));
    }
    // The last slice closes onto column 0, or onto the seam column.
    EXPECT_EQ((std::vector<unsigned int>{0, 2, 227, 227, 2, 3}), Indices(plain, 15 * perSlice, 6));
    // Only this last slice differs between the two meshes: 242 and 243 stand where the plain mesh
    // goes back to 2 and 3.
    EXPECT_EQ((std::vector<unsigned int>{0, 242, 227, 227, 242, 243}),
              Indices(textured, 15 * perSlice, 6));
}

TEST(GlGeomSphereTest, SeamColumnRepeatsColumnZeroWithSOne) {
    for (const Layout& layout : {kLayouts[2], kLayouts[3]}) {
        SCOPED_TRACE(layout.name);
        const int slices = 12, stacks = 7;
        const Mesh mesh = Fill(slices, stacks, layout.normals, layout.texcoords);
        const int texAt = mesh.counts.texOffset;
        for (int j = 1; j < stacks; j++) {
            const float* first = mesh.Vertex(static_cast<unsigned>(2 + (j - 1)));
            // The seam column follows the 12 ordinary ones, so it starts at vertex 2 + 12 * 6 =
            // 74.
            const float* seam = mesh.Vertex(static_cast<unsigned>(2 + slices * (stacks - 1) + (j - 1)));
            // The floats before texAt are the position and, if present, the normal. They must
            // match to the bit: a sine taken at the float nearest 2 pi is not exactly zero and
            // would open a hairline gap.
            for (int c = 0; c < texAt; c++) {
                EXPECT_TRUE(SameBits(first[c], seam[c])) << "stack " << j << " float " << c;
            }
            EXPECT_EQ(0.0f, first[texAt]);
            EXPECT_EQ(1.0f, seam[texAt]);
            EXPECT_EQ(first[texAt + 1], seam[texAt + 1]);
            EXPECT_EQ(static_cast<float>(j) / static_cast<float>(stacks), seam[texAt + 1]);
        }
    }
}

namespace {

// Checks the mesh of slices x stacks without texture coordinates: every
// directed edge appears once and its reverse once (closed, consistently
// wound), and every triangle's normal points away from the centre.
::testing::AssertionResult ClosedAndOutward(int slices, int stacks) {
    // Texture coordinates are left out because the seam column would give the same edge two sets
    // of vertex numbers, and its reverse would not be found.
    const Mesh mesh = Fill(slices, stacks, false, false);
    std::unordered_map<std::uint64_t, int> edges;
    // Packs a directed edge into one number, from in the upper half. The cast must come before the
    // shift, since shifting a 32-bit value by 32 is undefined.
    auto key = [](unsigned int from, unsigned int to) {
        return (static_cast<std::uint64_t>(from) << 32) | to;
    };
    for (int t = 0; t < mesh.counts.indices; t += 3) {
        const unsigned int* tri = &mesh.indices[static_cast<size_t>(t)];
        for (int e = 0; e < 3; e++) {
            edges[key(tri[e], tri[(e + 1) % 3])]++;
        }
        const float* a = mesh.Vertex(tri[0]);
        const float* b = mesh.Vertex(tri[1]);
        const float* c = mesh.Vertex(tri[2]);
        const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
        const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
        // The sum of the corners is three times the triangle's centroid. Only the sign of the
        // product is used, so neither that factor nor the normal's length matters.
        const double outward = n[0] * (double(a[0]) + b[0] + c[0]) +
                               n[1] * (double(a[1]) + b[1] + c[1]) +
                               n[2] * (double(a[2]) + b[2] + c[2]);
        // Written as a negation so that a triangle without area (0) and a NaN fail as well.
        if (!(outward > 0)) {
            return ::testing::AssertionFailure() << "triangle " << t / 3 << " (" << tri[0] << ", "
                                                 << tri[1] << ", " << tri[2] << ") faces inward";
        }
    }
    // A count of 2 means two triangles run along the edge in the same direction, so one is wound
    // the wrong way; a missing reverse means a hole.
    for (const auto& edge : edges) {
        const unsigned int from = static_cast<unsigned int>(edge.first >> 32);
        const unsigned int to = static_cast<unsigned int>(edge.first & 0xFFFFFFFFu);
        const auto reverse = edges.find(key(to, from));
        if (edge.second != 1 || reverse == edges.end() || reverse->second != 1) {
            return ::testing::AssertionFailure()
                   << "edge " << from << " -> " << to << " appears " << edge.second
                   << " times, its reverse "
                   << (reverse == edges.end() ? 0 : reverse->second) << " times";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(GlGeomSphereTest, EveryMeshIsClosedAndFacesOutward) {
    for (int slices = 3; slices <= 40; slices++) {
        for (int stacks = 3; stacks <= 40; stacks++) {
            ASSERT_TRUE(ClosedAndOutward(slices, stacks)) << slices << " x " << stacks;
        }
    }
    // Lopsided sizes and the upper bound, beyond the square of small sizes that is tested in full.
    const int larger[][2] = {{64, 3}, {3, 64}, {100, 77}, {128, 128}, {255, 255}};
    for (const auto& size : larger) {
        ASSERT_TRUE(ClosedAndOutward(size[0], size[1])) << size[0] << " x " << size[1];
    }
}

TEST(GlGeomSphereTest, RemeshClampsAndKeepsUnchangedCounts) {
    // Each count is held to 3..255 on its own: 255 x 256 changes only the stacks, -5 x 3 only the
    // slices.
    const struct {
        int slices, stacks;
        int expectSlices, expectStacks;
    } cases[] = {
        {2, 2, 3, 3},     {300, 300, 255, 255}, {255, 256, 255, 255}, {-5, 3, 3, 3},
        {8, 32, 8, 32},   {16, 16, 16, 16},     {3, 255, 3, 255},
    };
    for (const auto& c : cases) {
        GlGeomSphere sphere;
        sphere.Remesh(c.slices, c.stacks);
        EXPECT_EQ(c.expectSlices, sphere.GetNumSlices()) << c.slices << " x " << c.stacks;
        EXPECT_EQ(c.expectStacks, sphere.GetNumStacks()) << c.slices << " x " << c.stacks;
    }
}

TEST(GlGeomSphereDeathTest, AssertionsNameTheirExpressions) {
    // The arrays would hold the whole 4 x 4 mesh, 14 vertices of 3 floats and 72 indices.
    // EXPECT_DEATH runs its statement in a child process, so the same sphere serves all three
    // checks.
    GlGeomSphere sphere(4, 4);
    float vertices[64];
    unsigned int indices[96];
    EXPECT_DEATH(sphere.Render(),
                 AssertionPattern("GlGeomSphere", "false && \"GlGeomSphere::InitializeAttribLocations must be "
                                                  "called before rendering!\""));
    // This call breaks only the offset half of the condition and the next only the stride half, so
    // both halves are tested.
    EXPECT_DEATH(sphere.FillMeshBuffers(vertices, indices, -1, -1, -1, 3),
                 AssertionPattern("GlGeomSphere", "vertPosOffset >= 0 && stride>0"));
    EXPECT_DEATH(sphere.FillMeshBuffers(vertices, indices, 0, -1, -1, 0),
                 AssertionPattern("GlGeomSphere", "vertPosOffset >= 0 && stride>0"));
}

TEST(GlGeomSphereTest, EdgesAreEachTrianglesThreeSides) {
    // The side shared by the two triangles comes out twice, as 1, 2 and as 2, 1: shared edges are
    // not merged.
    const unsigned int triangles[] = {0, 1, 2, 2, 1, 3, 9};  // a trailing index of no triangle
    const std::vector<unsigned int> expected = {0, 1, 1, 2, 2, 0, 2, 1, 1, 3, 3, 2};
    EXPECT_EQ(expected, GlGeomSphere::EdgeIndices(triangles, 7));
    EXPECT_TRUE(GlGeomSphere::EdgeIndices(triangles, 2).empty());
}
