// GlGeomSphere: a unit sphere centred at the origin, poles on the y axis, held
// as an indexed triangle mesh in one vertex array object with an interleaved
// vertex buffer and a 32-bit element buffer. It is drawn with whatever
// program the caller has made current; a change of resolution (Remesh) costs
// nothing until the next Render rebuilds the buffers under the same names.
//
// Layout of a sphere of S slices and T stacks (here S = 4, T = 3):
//
//                        1                   north pole, stack T
//             /      /       \      \    (fans of triangles around the poles)
//     P(0,2)---P(1,2)---P(2,2)---P(3,2)---P(0,2)
//       |     / |     / |     / |     / |    P(i, j): column i, stack j
//       |   /   |   /   |   /   |   /   |    P(i, 0) = 0, P(i, T) = 1, else
//       | /     | /     | /     | /     |    P(i, j) = 2 + i (T - 1) + (j - 1)
//     P(0,1)---P(1,1)---P(2,1)---P(3,1)---P(0,1)
//             \      \       /      /
//                        0                   south pole, stack 0
//
// Columns advance from the half-plane x = 0, z < 0 towards negative x. Slice i
// joins column a = i to column b = i + 1 (column 0 again after the last) and
// becomes a zig-zag band from pole to pole: for k = 2 ... T it adds
//
//     (P(a, k-2), P(b, k-1), P(a, k-1))  and  (P(a, k-1), P(b, k-1), P(b, k)),
//
// so that each quad is split along its diagonal from P(a, j) to P(b, j + 1):
//
//     P(a,j+1) ----- P(b,j+1)
//        |  upper  /    |        upper: P(a,j), P(b,j+1), P(a,j+1)
//        |       /      |        lower: P(a,j), P(b,j),   P(b,j+1)
//        |     /  lower |        both counter-clockwise seen from outside,
//     P(a,j) ------- P(b,j)      the lower one first
//
// With texture coordinates a seam column S repeats column 0's positions and
// normals with s = 1, and the last slice ends on it instead of on column 0.
#pragma once

#include <vector>

// How many of everything a sphere needs; the one place the counts come from.
struct SphereCounts {
    int columns;       // S, or S + 1 with texture coordinates
    int vertices;      // 2 + (T - 1) * columns
    int strideFloats;  // 3 + 3 with normals + 2 with texture coordinates
    int normalOffset;  // in floats, -1 without normals
    int texOffset;     // in floats, -1 without texture coordinates
    int vertexFloats;  // vertices * strideFloats
    int vertexBytes;
    int indices;  // (6 T - 6) S
    int indexBytes;

    static SphereCounts For(int slices, int stacks, bool normals, bool texcoords);
};

class GlGeomSphere {
public:
    GlGeomSphere(int slices = 16, int stacks = 16) : numSlices(slices), numStacks(stacks) {}
    // Deletes what the sphere still holds in OpenGL: the context must be
    // current then. The scene's sphere, which lives until the process ends,
    // has given its objects back in the scene's teardown by that time.
    ~GlGeomSphere();
    GlGeomSphere(const GlGeomSphere&) = delete;
    GlGeomSphere& operator=(const GlGeomSphere&) = delete;

    // Creates the OpenGL objects on the first call, fills both buffers for the
    // current counts and records the attribute layout in the vertex array.
    // A location of -1 leaves normals or texture coordinates out.
    void InitializeAttribLocations(int posLoc, int normalLoc = -1, int texcoordsLoc = -1);

    // Rebuilds the buffers if the counts changed, then draws every triangle;
    // where lines are asked for and the context cannot draw polygons as
    // lines (WireframeAsEdges), it draws their edges instead.
    void Render();
    // Draws every triangle's three edges as lines, from an element buffer
    // of their own made when first needed for the current counts.
    void RenderEdges();

    // Deletes the vertex array and the buffers while the context is current;
    // the next InitializeAttribLocations makes them anew.
    void DeleteGlObjects();
    // Forgets them without a call, once they have ended with their context.
    void ForgetGlObjects();

    // The range Remesh holds the slice and stack counts to; the lab's mesh
    // settings offer the same.
    static constexpr int kMinCount = 3;
    static constexpr int kMaxCount = 255;

    // New counts, each clamped to kMinCount ... kMaxCount; the buffers follow at the next Render.
    void Remesh(int slices, int stacks);

    int GetNumElements() const { return (6 * numStacks - 6) * numSlices; }
    int GetNumSlices() const { return numSlices; }
    int GetNumStacks() const { return numStacks; }
    unsigned int GetVao() const { return vao; }
    unsigned int GetVbo() const { return vbo; }
    unsigned int GetEbo() const { return ebo; }
    unsigned int GetEdgeEbo() const { return edgeEbo; }  // 0 until RenderEdges

    // Writes every vertex and index of the current counts into plain arrays
    // sized by SphereCounts. Offsets and stride are in floats; an offset below
    // 0 means the vertex has no such attribute.
    void FillMeshBuffers(float* VBOdataBuffer, unsigned int* EBOdataBuffer, int vertPosOffset,
                         int vertNormalOffset, int vertTexCoordsOffset, int stride) const;

    // The line segments of a triangle list: each triangle's three edges,
    // two indices each, in the triangles' order.
    static std::vector<unsigned int> EdgeIndices(const unsigned int* triangles, int count);

private:
    SphereCounts Counts() const;
    void DisableUnusedArrays(int newPosLoc, int newNormalLoc, int newTexcoordsLoc) const;
    void FillMappedBuffers(const SphereCounts& counts);

    int numSlices;
    int numStacks;
    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int ebo = 0;
    int builtSlices = 0;
    int builtStacks = 0;
    unsigned int edgeEbo = 0;  // made by the first RenderEdges
    int edgeSlices = 0;
    int edgeStacks = 0;
    int posLoc = 0;
    int normalLoc = -1;
    int texcoordsLoc = -1;
};
