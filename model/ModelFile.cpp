#include "model/ModelFile.h"

#include <assimp/BaseImporter.h>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/importerdesc.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages/Messages.h"
#include "platform/RegularFile.h"

namespace {

// The importers the model files are read with, by assimp's names for them;
// every other importer of the library is dropped, so that a file of another
// format is refused here as in a build whose assimp has only these four.
constexpr const char* kImporterNames[] = {
    "Wavefront Object Importer",
    "Stanford Polygon Library (PLY) Importer",
    "Stereolithography (STL) Importer",
    "glTF2 Importer",
};

bool Refuse(const std::string& path, const std::string& why) {
    ReportMessage("LoadModelFile: Model file " + path + " " + why + "\n");
    return false;
}

bool IsKept(const aiImporterDesc* desc) {
    if (desc == nullptr) {
        return false;
    }
    for (const char* name : kImporterNames) {
        if (std::strcmp(desc->mName, name) == 0) {
            return true;
        }
    }
    return false;
}

// Unregistering hands an importer back to the caller, who deletes it.
void KeepOnlyModelImporters(Assimp::Importer* importer) {
    for (std::size_t i = importer->GetImporterCount(); i-- > 0;) {
        if (!IsKept(importer->GetImporterInfo(i))) {
            Assimp::BaseImporter* dropped = importer->GetImporter(i);
            if (importer->UnregisterLoader(dropped) == aiReturn_SUCCESS) {
                delete dropped;
            }
        }
    }
}

// The first line of assimp's reason, which may run over several, without
// the full stop that the refusal's line adds.
std::string FirstLine(const char* text) {
    std::string_view line = text == nullptr ? std::string_view() : std::string_view(text);
    line = line.substr(0, line.find_first_of("\r\n"));
    while (!line.empty() && (line.back() == '.' || line.back() == ' ')) {
        line.remove_suffix(1);
    }
    return line.empty() ? std::string("no reason given") : std::string(line);
}

// A polygon of n corners becomes n - 2 triangles; points and lines none.
unsigned long long TrianglesOf(const aiMesh& mesh) {
    unsigned long long triangles = 0;
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        const unsigned int corners = mesh.mFaces[f].mNumIndices;
        triangles += corners >= 3 ? corners - 2 : 0;
    }
    return triangles;
}

bool IsDirection(const aiVector3D& n) {
    const float square = n.SquareLength();
    return std::isfinite(square) && square > 1e-30f;
}

// Normals that are there but say nothing (an STL's facets of zero normals)
// count as none.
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

// What the file will give once every node has placed its meshes: a mesh
// that two nodes use is drawn, and counted, twice.
struct SceneCount {
    unsigned long long triangles = 0;
    bool everyMeshHasNormals = true;
    bool indicesInRange = true;  // else the scene must not be built on
};

bool IndicesInRange(const aiMesh& mesh) {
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

void CountNode(const aiScene& scene, const aiNode& node, SceneCount* count) {
    for (unsigned int m = 0; m < node.mNumMeshes; ++m) {
        if (node.mMeshes[m] >= scene.mNumMeshes || !IndicesInRange(*scene.mMeshes[node.mMeshes[m]])) {
            count->indicesInRange = false;
            return;
        }
        const aiMesh& mesh = *scene.mMeshes[node.mMeshes[m]];
        const unsigned long long triangles = TrianglesOf(mesh);
        count->triangles += triangles;
        if (triangles > 0 && !HasUsableNormals(mesh)) {
            count->everyMeshHasNormals = false;
        }
    }
    for (unsigned int c = 0; c < node.mNumChildren; ++c) {
        CountNode(scene, *node.mChildren[c], count);
    }
}

// Gives every corner of a triangle a vertex of its own, so that a vertex
// that the file shares among faces meeting at a crease can take a normal
// on each side of it; only positions are kept, the one channel read from
// here on. Points and lines go.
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

struct Box {
    double min[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
    double max[3] = {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()};

    void Add(const aiVector3D& p) {
        const double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            min[k] = std::fmin(min[k], c[k]);
            max[k] = std::fmax(max[k], c[k]);
        }
    }
};

bool IsFinite(const aiVector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A unit normal, or straight up where the file's or assimp's is no direction
// at all (a degenerate face's, or a NaN): the vertex then still lights.
aiVector3D UnitNormal(const aiVector3D& n) {
    if (!IsDirection(n)) {
        return aiVector3D(0.0f, 1.0f, 0.0f);
    }
    const double length = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
    return aiVector3D(static_cast<float>(n.x / length), static_cast<float>(n.y / length),
                      static_cast<float>(n.z / length));
}

aiVector3D FaceNormal(const aiVector3D& a, const aiVector3D& b, const aiVector3D& c) {
    return UnitNormal((b - a) ^ (c - a));
}

class MeshWriter {
public:
    MeshWriter(const VectorR3& centre, double scale, ModelMesh* mesh)
        : centre_(centre), scale_(scale), mesh_(mesh) {}

    unsigned int Vertex(const aiVector3D& p, const aiVector3D& n) {
        const unsigned int index = static_cast<unsigned int>(mesh_->VertexCount());
        mesh_->vertices.insert(mesh_->vertices.end(),
                               {static_cast<float>((p.x - centre_.x) * scale_),
                                static_cast<float>((p.y - centre_.y) * scale_),
                                static_cast<float>((p.z - centre_.z) * scale_), n.x, n.y, n.z});
        return index;
    }

    void Triangle(unsigned int a, unsigned int b, unsigned int c) {
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }

private:
    VectorR3 centre_;
    double scale_;
    ModelMesh* mesh_;
};

// Each triangle's corners as vertices of their own, with the face's normal.
void WriteByFace(const aiMesh& mesh, MeshWriter* writer) {
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3) {
            continue;
        }
        const aiVector3D& a = mesh.mVertices[face.mIndices[0]];
        const aiVector3D& b = mesh.mVertices[face.mIndices[1]];
        const aiVector3D& c = mesh.mVertices[face.mIndices[2]];
        const aiVector3D n = FaceNormal(a, b, c);
        const unsigned int first = writer->Vertex(a, n);
        writer->Vertex(b, n);
        writer->Vertex(c, n);
        writer->Triangle(first, first + 1, first + 2);
    }
}

// The vertices that triangles use, with their normals, in the mesh's order;
// the points and line ends of a mixed mesh are left out.
void WriteShared(const aiMesh& mesh, MeshWriter* writer) {
    constexpr unsigned int kUnused = std::numeric_limits<unsigned int>::max();
    std::vector<unsigned int> written(mesh.mNumVertices, kUnused);
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3) {
            continue;
        }
        unsigned int corners[3];
        for (int k = 0; k < 3; ++k) {
            const unsigned int v = face.mIndices[k];
            if (written[v] == kUnused) {
                written[v] = writer->Vertex(mesh.mVertices[v], UnitNormal(mesh.mNormals[v]));
            }
            corners[k] = written[v];
        }
        writer->Triangle(corners[0], corners[1], corners[2]);
    }
}

// The box of every corner of a triangle; false when a corner is not finite.
bool BoundTriangles(const aiScene& scene, Box* box) {
    for (unsigned int m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices != 3) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                const aiVector3D& p = mesh.mVertices[face.mIndices[k]];
                if (!IsFinite(p)) {
                    return false;
                }
                box->Add(p);
            }
        }
    }
    return true;
}

}  // namespace

bool LoadModelFile(const std::string& path, const ModelLoadOptions& options, LoadedModel* model) {
    const OpenedFile opened = OpenIfRegular(path);
    if (opened.file == nullptr && opened.notRegular == nullptr) {
        const int error = errno;
        return Refuse(path, std::string("could not be opened: ") + std::strerror(error) + ".");
    }
    if (opened.file == nullptr) {
        return Refuse(path, std::string("is ") + opened.notRegular + ", not a regular file; not read.");
    }
    std::fclose(opened.file);
    if (opened.size > ModelLoadOptions::kMaxFileBytes) {
        return Refuse(path, "is " + std::to_string(opened.size) + " bytes, over the limit of " +
                                std::to_string(ModelLoadOptions::kMaxFileBytes) + " bytes (64 MiB); not read.");
    }

    Assimp::Importer importer;
    KeepOnlyModelImporters(&importer);
    // Read as the file says, so that it is counted before anything is built
    // from it.
    const aiScene* scene = importer.ReadFile(path, 0);
    if (scene == nullptr || scene->mRootNode == nullptr) {
        return Refuse(path, "is not a model that can be read (OBJ, PLY, STL or glTF 2.0): " +
                                FirstLine(importer.GetErrorString()) + ".");
    }
    SceneCount count;
    CountNode(*scene, *scene->mRootNode, &count);
    if (!count.indicesInRange) {
        return Refuse(path, "names a vertex or mesh that it does not have; not loaded.");
    }
    if (count.triangles == 0) {
        return Refuse(path, "has no triangles; not loaded.");
    }
    if (count.triangles > options.maxTriangles) {
        return Refuse(path, "has " + std::to_string(count.triangles) + " triangles, over the limit of " +
                                std::to_string(options.maxTriangles) + "; not loaded.");
    }

    const bool makeNormals = !count.everyMeshHasNormals;
    const bool byFace = makeNormals && options.madeNormals == MadeNormals::kByFace;
    scene = importer.ApplyPostProcessing(aiProcess_Triangulate | aiProcess_PreTransformVertices);
    if (scene != nullptr && makeNormals && !byFace) {
        // Made for every mesh alike, any the file had dropped: a model lit
        // half by its own normals and half by made ones would show a seam.
        for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
            UnshareTriangleCorners(scene->mMeshes[m]);
        }
        importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, ModelLoadOptions::kCreaseDegrees);
        scene = importer.ApplyPostProcessing(aiProcess_GenSmoothNormals);
    }
    if (scene == nullptr) {
        return Refuse(path, "could not be made into triangles: " + FirstLine(importer.GetErrorString()) + ".");
    }

    Box box;
    if (!BoundTriangles(*scene, &box)) {
        return Refuse(path, "has a coordinate that is not a finite number; not loaded.");
    }
    const VectorR3 centre((box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2,
                          (box.min[2] + box.max[2]) / 2);
    const VectorR3 extent(box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2]);
    const double halfDiagonal = std::sqrt(Dot(extent, extent)) / 2;
    // A model of one point has no size to scale; it stays as it is.
    const double scale = halfDiagonal > 0 ? options.radius / halfDiagonal : 1.0;

    LoadedModel loaded;
    loaded.centre = centre;
    loaded.scale = scale;
    loaded.normalsMade = makeNormals;
    const std::size_t corners = static_cast<std::size_t>(count.triangles) * 3;
    loaded.mesh.indices.reserve(corners);
    if (byFace) {
        loaded.mesh.vertices.reserve(corners * ModelMesh::kStrideFloats);
    }
    MeshWriter writer(centre, scale, &loaded.mesh);
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh& mesh = *scene->mMeshes[m];
        if (byFace) {
            WriteByFace(mesh, &writer);
        } else {
            WriteShared(mesh, &writer);
        }
    }
    *model = std::move(loaded);
    return true;
}
