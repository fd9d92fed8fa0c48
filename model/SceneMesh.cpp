#include "model/SceneMesh.h"

#include <assimp/scene.h>

#include <cmath>
#include <cstddef>
#include <limits>

namespace {

bool IsDirection(const aiVector3D& n) {
    const float square = n.SquareLength();
    return std::isfinite(square) && square > 1e-30f;
}

bool HasUsableNormals(const aiMesh& mesh) {
    if (!mesh.HasNormals()) {
        return false;
    }
    for (unsigned int v = 0; v < mesh.mNumVertices; ++v) {
        if (!IsDirection(mesh.mNormals[v])) {
            return false;
        }
    }
    return true;
}

bool CornersInRange(const aiMesh& mesh) {
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        for (unsigned int k = 0; k < face.mNumIndices; ++k) {
            if (face.mIndices[k] >= mesh.mNumVertices) {
                return false;
            }
        }
    }
    return true;
}

// Each mesh is read once, however many nodes place it: its triangles.
unsigned long long CountMesh(const aiMesh& mesh, SceneCount* count) {
    if (!CornersInRange(mesh)) {
        count->inRange = false;
        return 0;
    }
    unsigned long long triangles = 0;
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        const unsigned int corners = mesh.mFaces[f].mNumIndices;
        triangles += corners >= 3 ? corners - 2 : 0;
        count->polygons = count->polygons || corners > 3;
    }
    if (triangles > 0 && !HasUsableNormals(mesh)) {
        count->everyMeshHasNormals = false;
    }
    return triangles;
}

constexpr unsigned long long kNotCounted = std::numeric_limits<unsigned long long>::max();

// A node's own transform is relative to its parent's. The depth is
// bounded, so that a file whose nodes nest without end is refused rather
// than run out of stack.
void PlaceNode(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent, int depth,
               std::vector<unsigned long long>* triangles, SceneCount* count) {
    constexpr int kMaxDepth = 1024;
    if (depth > kMaxDepth) {
        count->inRange = false;
        return;
    }
    const aiMatrix4x4 transform = parent * node.mTransformation;
    for (unsigned int m = 0; m < node.mNumMeshes && count->inRange; ++m) {
        const unsigned int mesh = node.mMeshes[m];
        if (mesh >= scene.mNumMeshes || scene.mMeshes[mesh] == nullptr) {
            count->inRange = false;
            return;
        }
        if ((*triangles)[mesh] == kNotCounted) {
            (*triangles)[mesh] = CountMesh(*scene.mMeshes[mesh], count);
        }
        count->triangles += (*triangles)[mesh];
        count->placed.push_back({mesh, transform});
    }
    for (unsigned int c = 0; c < node.mNumChildren && count->inRange; ++c) {
        PlaceNode(scene, *node.mChildren[c], transform, depth + 1, triangles, count);
    }
}

// A unit normal, or straight up where the file's or assimp's is no
// direction at all (a degenerate face's, or a NaN): the vertex still lights.
aiVector3D UnitNormal(const aiVector3D& n) {
    if (!IsDirection(n)) {
        return aiVector3D(0.0f, 1.0f, 0.0f);
    }
    const double length = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
    return aiVector3D(static_cast<float>(n.x / length), static_cast<float>(n.y / length),
                      static_cast<float>(n.z / length));
}

bool IsFinite(const aiVector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Positions in the scene's units and normals as they come, until Finish
// centres and scales the positions in place; the box grows with each.
class MeshWriter {
public:
    explicit MeshWriter(ModelMesh* mesh) : mesh_(mesh) {}

    unsigned int Vertex(const aiVector3D& p, const aiVector3D& n) {
        finite_ = finite_ && IsFinite(p);
        const float c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            min_[k] = c[k] < min_[k] ? c[k] : min_[k];
            max_[k] = c[k] > max_[k] ? c[k] : max_[k];
        }
        std::vector<float>& v = mesh_->vertices;
        const unsigned int index = static_cast<unsigned int>(v.size() / ModelMesh::kStrideFloats);
        v.push_back(p.x);
        v.push_back(p.y);
        v.push_back(p.z);
        v.push_back(n.x);
        v.push_back(n.y);
        v.push_back(n.z);
        return index;
    }

    void Reserve(std::size_t moreVertices) {
        mesh_->vertices.reserve(mesh_->vertices.size() + moreVertices * ModelMesh::kStrideFloats);
    }

    // Counter-clockwise as the file has it, or the other way round under a
    // mirroring transform, which turns the file's winding inside out.
    void Triangle(unsigned int a, unsigned int b, unsigned int c, bool mirrored) {
        std::vector<unsigned int>& i = mesh_->indices;
        i.push_back(a);
        i.push_back(mirrored ? c : b);
        i.push_back(mirrored ? b : c);
    }

    bool Finish(double radius, LoadedModel* model) {
        if (!finite_) {
            return false;
        }
        const double min[3] = {min_[0], min_[1], min_[2]};
        const double max[3] = {max_[0], max_[1], max_[2]};
        const VectorR3 centre((min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2);
        const VectorR3 extent(max[0] - min[0], max[1] - min[1], max[2] - min[2]);
        const double halfDiagonal = std::sqrt(Dot(extent, extent)) / 2;
        // A model of one point has no size to scale; it stays as it is.
        const double scale = halfDiagonal > 0 ? radius / halfDiagonal : 1.0;
        std::vector<float>& v = mesh_->vertices;
        for (std::size_t i = 0; i < v.size(); i += ModelMesh::kStrideFloats) {
            v[i] = static_cast<float>((v[i] - centre.x) * scale);
            v[i + 1] = static_cast<float>((v[i + 1] - centre.y) * scale);
            v[i + 2] = static_cast<float>((v[i + 2] - centre.z) * scale);
        }
        model->centre = centre;
        model->scale = scale;
        return true;
    }

private:
    ModelMesh* mesh_;
    bool finite_ = true;
    // The box in the floats the positions are, exact, widened to double
    // only for the centre and the scale.
    float min_[3] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::infinity()};
    float max_[3] = {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity()};
};

// How a placement moves positions and normals; the identity, the common
// case, costs nothing.
struct Placement {
    explicit Placement(const aiMatrix4x4& m) : transform(m), identity(m.IsIdentity()) {
        normals = aiMatrix3x3(m);
        mirrored = normals.Determinant() < 0;
        normals.Inverse().Transpose();
    }
    aiVector3D Position(const aiVector3D& p) const { return identity ? p : transform * p; }
    aiVector3D Normal(const aiVector3D& n) const { return identity ? n : normals * n; }

    aiMatrix4x4 transform;
    aiMatrix3x3 normals;  // the inverse transpose, which keeps normals at right angles
    bool identity;
    bool mirrored = false;
};

// Each triangle's corners as vertices of their own, with the face's normal.
void WriteByFace(const aiMesh& mesh, const Placement& placement, MeshWriter* writer) {
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3) {
            continue;
        }
        const aiVector3D a = placement.Position(mesh.mVertices[face.mIndices[0]]);
        const aiVector3D b = placement.Position(mesh.mVertices[face.mIndices[1]]);
        const aiVector3D c = placement.Position(mesh.mVertices[face.mIndices[2]]);
        // The winding after the placement, outward whether it mirrors or not.
        const aiVector3D n = UnitNormal(placement.mirrored ? (c - a) ^ (b - a) : (b - a) ^ (c - a));
        const unsigned int first = writer->Vertex(a, n);
        writer->Vertex(b, n);
        writer->Vertex(c, n);
        writer->Triangle(first, first + 1, first + 2, placement.mirrored);
    }
}

// The vertices that triangles use, with their normals, in the mesh's order;
// the points and line ends of a mixed mesh are left out.
void WriteShared(const aiMesh& mesh, const Placement& placement, MeshWriter* writer) {
    constexpr unsigned int kUnused = std::numeric_limits<unsigned int>::max();
    std::vector<unsigned int> written(mesh.mNumVertices, kUnused);
    writer->Reserve(mesh.mNumVertices);
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3) {
            continue;
        }
        unsigned int corners[3];
        for (int k = 0; k < 3; ++k) {
            const unsigned int v = face.mIndices[k];
            if (written[v] == kUnused) {
                written[v] = writer->Vertex(placement.Position(mesh.mVertices[v]),
                                            UnitNormal(placement.Normal(mesh.mNormals[v])));
            }
            corners[k] = written[v];
        }
        writer->Triangle(corners[0], corners[1], corners[2], placement.mirrored);
    }
}

}  // namespace

SceneCount CountScene(const aiScene& scene) {
    SceneCount count;
    std::vector<unsigned long long> triangles(scene.mNumMeshes, kNotCounted);
    PlaceNode(scene, *scene.mRootNode, aiMatrix4x4(), 0, &triangles, &count);
    return count;
}

void UnshareTriangleCorners(aiMesh* mesh) {
    unsigned int triangles = 0;
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
        triangles += mesh->mFaces[f].mNumIndices == 3 ? 1 : 0;
    }
    aiVector3D* vertices = new aiVector3D[std::size_t{triangles} * 3];
    aiFace* faces = new aiFace[triangles];
    unsigned int t = 0;
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices != 3) {
            continue;
        }
        faces[t].mNumIndices = 3;
        faces[t].mIndices = new unsigned int[3];
        for (unsigned int k = 0; k < 3; ++k) {
            vertices[3 * t + k] = mesh->mVertices[face.mIndices[k]];
            faces[t].mIndices[k] = 3 * t + k;
        }
        ++t;
    }
    // An aiMesh frees what it holds with delete[], as it is given here.
    delete[] mesh->mVertices;
    delete[] mesh->mFaces;
    delete[] mesh->mNormals;
    delete[] mesh->mTangents;
    delete[] mesh->mBitangents;
    mesh->mNormals = mesh->mTangents = mesh->mBitangents = nullptr;
    for (unsigned int c = 0; c < AI_MAX_NUMBER_OF_COLOR_SETS; ++c) {
        delete[] mesh->mColors[c];
        mesh->mColors[c] = nullptr;
    }
    for (unsigned int c = 0; c < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++c) {
        delete[] mesh->mTextureCoords[c];
        mesh->mTextureCoords[c] = nullptr;
    }
    for (unsigned int b = 0; b < mesh->mNumBones; ++b) {
        delete mesh->mBones[b];
    }
    delete[] mesh->mBones;
    mesh->mBones = nullptr;
    mesh->mNumBones = 0;
    for (unsigned int a = 0; a < mesh->mNumAnimMeshes; ++a) {
        delete mesh->mAnimMeshes[a];
    }
    delete[] mesh->mAnimMeshes;
    mesh->mAnimMeshes = nullptr;
    mesh->mNumAnimMeshes = 0;
    mesh->mVertices = vertices;
    mesh->mNumVertices = triangles * 3;
    mesh->mFaces = faces;
    mesh->mNumFaces = triangles;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
}

bool WritePlacedMeshes(const aiScene& scene, const SceneCount& count, bool byFace, double radius,
                       LoadedModel* model) {
    const std::size_t corners = static_cast<std::size_t>(count.triangles) * 3;
    model->mesh.indices.reserve(corners);
    if (byFace) {
        model->mesh.vertices.reserve(corners * ModelMesh::kStrideFloats);
    }
    MeshWriter writer(&model->mesh);
    for (const PlacedMesh& placed : count.placed) {
        const aiMesh& mesh = *scene.mMeshes[placed.mesh];
        const Placement placement(placed.transform);
        if (byFace) {
            WriteByFace(mesh, placement, &writer);
        } else if (mesh.HasNormals()) {
            WriteShared(mesh, placement, &writer);
        }
    }
    return writer.Finish(radius, model);
}
