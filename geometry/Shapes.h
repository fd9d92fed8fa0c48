// The shapes the scene can light besides its ring of spheres: a plane, a
// cube, a cylinder, a torus and one sphere, each built as an indexed
// triangle mesh in the sphere's own vertex layout (position, then normal,
// interleaved, six floats a vertex; 32-bit indices; triangles
// counter-clockwise seen from outside), and the per-face ("flat") version
// of any such mesh. Building needs no OpenGL: GlGeomMesh carries a mesh
// there.
//
// Every shape is a grid of slices x stacks quads laid on its surface, each
// quad split along the diagonal from its first corner to its third:
//
//     v(i,j+1) ---- v(i+1,j+1)      lower: v(i,j), v(i+1,j), v(i+1,j+1)
//        |        /     |           upper: v(i,j), v(i+1,j+1), v(i,j+1)
//        |  upper/ lower|
//     v(i,j) ------ v(i+1,j)        i along the first direction, j the second
//
// Shapes and their sizes (unit scale; the scene places and scales them):
//   plane     z = 0, x and y in [-1, 1], normal +z; slices x stacks quads;
//             (S + 1)(T + 1) vertices, 6 S T indices.
//   cube      [-1, 1]^3, each face its own S x T grid with its own corners;
//             6 (S + 1)(T + 1) vertices, 36 S T indices.
//   cylinder  axis on y from -1 to 1, radius 1; a side of S columns round
//             and T bands along, no seam column, and two caps, each a fan
//             round a centre; S (T + 1) + 2 (S + 1) vertices, 6 S T + 6 S
//             indices.
//   torus     round the z axis, ring radius 1, tube radius kTorusTube; S
//             columns round the ring, T round the tube, no seams;
//             S T vertices, 6 S T indices.
//   sphere    GlGeomSphere's unit sphere of S slices and T stacks.
#pragma once

#include <vector>

// The scene's layout of a vertex: position x, y, z, then normal x, y, z.
constexpr int kMeshStrideFloats = 6;
constexpr int kMeshNormalOffset = 3;

struct MeshData {
    std::vector<float> vertices;        // kMeshStrideFloats a vertex
    std::vector<unsigned int> indices;  // three a triangle

    int VertexCount() const { return static_cast<int>(vertices.size()) / kMeshStrideFloats; }
    int TriangleCount() const { return static_cast<int>(indices.size()) / 3; }
};

enum class ShapeKind { kPlane, kCube, kCylinder, kTorus, kSphere };

// The tessellation a shape takes: every count is held to [least, kMostQuads],
// where the least is 1 for a grid and 3 for what goes round a circle (a
// sphere's most is GlGeomSphere's). Out-of-range counts are clamped, as
// GlGeomSphere::Remesh clamps its own.
constexpr int kMostQuads = 256;
struct ShapeBounds {
    int leastSlices, mostSlices;
    int leastStacks, mostStacks;
};
ShapeBounds BoundsOf(ShapeKind kind);

// How many vertices and indices a shape of these counts has, after the
// counts are held to its bounds: the one place they come from.
struct MeshCounts {
    int slices, stacks;  // as built
    int vertices;
    int indices;
};
MeshCounts CountsOf(ShapeKind kind, int slices, int stacks);

// The tube's radius of the unit torus, against its ring's radius of 1.
constexpr float kTorusTube = 0.4f;

// A shape's mesh. The cube's normals are its faces' own; with smoothCorners
// a vertex on an edge or a corner takes the normalised sum of the normals of
// the faces it lies on, so that the shading runs on across the edge.
MeshData BuildShape(ShapeKind kind, int slices, int stacks, bool smoothCorners = false);

// The per-face version of an indexed triangle mesh: three vertices of its
// own for each triangle, each with the triangle's normal (from its corners'
// positions, in their winding order), indices 0, 1, 2, ... A triangle with
// no area keeps its corners' mean normal.
MeshData FlatMesh(const MeshData& mesh);
// The normal FlatMesh gives a triangle, from its three corners' vertices
// (kMeshStrideFloats each, as a mesh holds them), as it stores it.
void FaceNormal(const float* a, const float* b, const float* c, float normal[3]);

// Every position and normal turned by a rotation, given by rows.
void RotateMesh(MeshData* mesh, const double rotation[3][3]);
