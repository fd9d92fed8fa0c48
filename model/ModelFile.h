// A model file made into a mesh of the scene's form: OBJ, PLY, STL and
// glTF 2.0 read by assimp, triangulated, with one normal a vertex (the
// file's own, or made when it has none), centred on the origin and scaled
// so that the model fits a sphere of the radius the caller asks for.
//
// What a user may hand in is checked before the costly work: the file's
// size before anything is read, the count of triangles from assimp's scene
// before anything is triangulated or copied. A refused file leaves the
// caller's mesh untouched and gets one message line that names the file
// and says why; assimp itself prints nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "math/LinearR4.h"

// Interleaved like the sphere's buffer with normals: x y z nx ny nz, one
// 32-bit index a corner, each triangle counter-clockwise seen from the side
// its normals face.
struct ModelMesh {
    static constexpr int kStrideFloats = 6;
    static constexpr int kNormalOffset = 3;

    std::vector<float> vertices;
    std::vector<unsigned int> indices;

    std::size_t VertexCount() const { return vertices.size() / kStrideFloats; }
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

// How normals are made for a file that has none: smooth where the surface
// bends by less than kCreaseDegrees from face to face, or each face with its
// own normal (its corners then are vertices of their own).
enum class MadeNormals { kSmooth, kByFace };

struct ModelLoadOptions {
    static constexpr unsigned long long kMaxFileBytes = 64ull << 20;  // 64 MiB
    static constexpr unsigned long long kMaxTriangles = 2000000;
    static constexpr float kCreaseDegrees = 60.0f;

    double radius = 1.0;  // of the sphere about the origin that the model's box fits
    MadeNormals madeNormals = MadeNormals::kSmooth;
    // The count past which a file is refused; smaller in tests, so that the
    // refusal is tried without a file of millions of triangles.
    unsigned long long maxTriangles = kMaxTriangles;
};

struct LoadedModel {
    ModelMesh mesh;
    // A point p of the file is at (p - centre) * scale in the mesh: centre
    // is the middle of the file's bounding box, in the file's units.
    VectorR3 centre;
    double scale = 1.0;
    bool normalsMade = false;  // the file had none for some of its triangles
};

// Reads the file at the UTF-8 path into *model. False, with one message
// line "LoadModelFile: Model file PATH ..." and *model unchanged, for a
// file that is missing or no regular file, over kMaxFileBytes, no model of
// the four formats, naming a vertex or mesh it does not have, without
// triangles, over options.maxTriangles, or with a coordinate that is not a
// finite number. A node's transform places its meshes, so that the centre
// is in the units of the file's scene.
bool LoadModelFile(const std::string& path, const ModelLoadOptions& options, LoadedModel* model);
