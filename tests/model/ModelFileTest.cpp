// The model loader on files the cases write (every format, with and without
// normals, each refusal) and on the sample models of Debian's
// assimp-testmodels package, when it is installed.
#include "model/ModelFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "messages/Messages.h"
#include "tests/support/ModelFiles.h"
#include "tests/support/PipesAndDevices.h"
#include "tests/support/TempFolder.h"

// assimp 5.2's STL importer leaks what it had built of a file that breaks
// off inside a facet (the broken STL below): the library's leak, not the
// loader's. Only stacks through libassimp are passed over; what the loader
// itself allocates has no frame of it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libassimp.so\n"; }

// The console's bytes as written: Windows' runtime would turn each line
// feed of a file opened as text into two bytes.
#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace {

struct Vec {
    double x, y, z;
};

Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec Position(const ModelMesh& mesh, std::size_t v) {
    const float* f = &mesh.vertices[v * ModelMesh::kStrideFloats];
    return {f[0], f[1], f[2]};
}
Vec Normal(const ModelMesh& mesh, std::size_t v) {
    const float* f = &mesh.vertices[v * ModelMesh::kStrideFloats + ModelMesh::kNormalOffset];
    return {f[0], f[1], f[2]};
}
// The triangle's own normal from its winding, not normalised.
Vec FaceNormal(const ModelMesh& mesh, std::size_t t) {
    const Vec a = Position(mesh, mesh.indices[3 * t]);
    const Vec b = Position(mesh, mesh.indices[3 * t + 1]);
    const Vec c = Position(mesh, mesh.indices[3 * t + 2]);
    return Cross(Sub(b, a), Sub(c, a));
}

struct Bounds {
    Vec min{1e300, 1e300, 1e300};
    Vec max{-1e300, -1e300, -1e300};
    double HalfDiagonal() const {
        const Vec d = Sub(max, min);
        return std::sqrt(Dot(d, d)) / 2;
    }
};

Bounds BoundsOf(const ModelMesh& mesh) {
    Bounds b;
    for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
        const Vec p = Position(mesh, v);
        b.min = {std::fmin(b.min.x, p.x), std::fmin(b.min.y, p.y), std::fmin(b.min.z, p.z)};
        b.max = {std::fmax(b.max.x, p.x), std::fmax(b.max.y, p.y), std::fmax(b.max.z, p.z)};
    }
    return b;
}

// Six times the volume the triangles enclose, by the divergence theorem:
// positive when a closed surface's triangles wind counter-clockwise seen
// from outside.
double SignedVolume6(const ModelMesh& mesh) {
    double sum = 0;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        sum += Dot(Position(mesh, mesh.indices[3 * t]),
                   Cross(Position(mesh, mesh.indices[3 * t + 1]), Position(mesh, mesh.indices[3 * t + 2])));
    }
    return sum;
}

// The share of triangles whose corner normals, summed, face the side the
// winding says is outside.
double ShareOfNormalsWithWinding(const ModelMesh& mesh) {
    std::size_t agreeing = 0;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        Vec sum{0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const Vec n = Normal(mesh, mesh.indices[3 * t + k]);
            sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
        }
        agreeing += Dot(sum, FaceNormal(mesh, t)) > 0 ? 1 : 0;
    }
    return mesh.TriangleCount() == 0 ? 0.0 : double(agreeing) / double(mesh.TriangleCount());
}

// Every index names a vertex, and every normal has length 1.
void ExpectWellFormed(const ModelMesh& mesh) {
    ASSERT_EQ(mesh.vertices.size() % ModelMesh::kStrideFloats, 0u);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (unsigned int i : mesh.indices) {
        ASSERT_LT(i, mesh.VertexCount());
    }
    for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
        const Vec n = Normal(mesh, v);
        ASSERT_NEAR(std::sqrt(Dot(n, n)), 1.0, 1e-5) << "normal of vertex " << v;
    }
}

// The mesh lies centred on the origin and fits the sphere of that radius.
void ExpectFitted(const ModelMesh& mesh, double radius) {
    const Bounds b = BoundsOf(mesh);
    const double tolerance = 1e-5 * radius;
    EXPECT_NEAR(b.min.x + b.max.x, 0.0, tolerance);
    EXPECT_NEAR(b.min.y + b.max.y, 0.0, tolerance);
    EXPECT_NEAR(b.min.z + b.max.z, 0.0, tolerance);
    EXPECT_NEAR(b.HalfDiagonal(), radius, tolerance);
}

// What reaches the process's own standard output and error while it lives:
// assimp would write there, not to the program's message sink.
class ConsoleCapture {
public:
    explicit ConsoleCapture(const std::string& path) : path_(path) {
        std::fflush(stdout);
        std::fflush(stderr);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_BINARY, 0600);
        savedOut_ = dup(1);
        savedErr_ = dup(2);
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    ~ConsoleCapture() { Restore(); }
    std::string Text() {
        Restore();
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    void Restore() {
        if (savedOut_ < 0) {
            return;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut_, 1);
        dup2(savedErr_, 2);
        close(savedOut_);
        close(savedErr_);
        savedOut_ = savedErr_ = -1;
    }
    std::string path_;
    int savedOut_ = -1;
    int savedErr_ = -1;
};

class ModelFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) { return WriteFileIn(folder, name, bytes); }

    // Loads the file, with nothing said on success.
    LoadedModel Load(const std::string& path, const ModelLoadOptions& options = {}) {
        LoadedModel model;
        MessageCollector messages;
        EXPECT_TRUE(LoadModelFile(path, options, &model)) << messages.Messages();
        EXPECT_EQ(messages.Messages(), "");
        return model;
    }

    // Refuses the file with one line, and leaves the caller's model as it was.
    std::string Refusal(const std::string& path, const ModelLoadOptions& options = {}) {
        LoadedModel model;
        model.mesh.indices = {7, 7, 7};
        model.scale = 42;
        MessageCollector messages;
        EXPECT_FALSE(LoadModelFile(path, options, &model));
        EXPECT_EQ(model.mesh.indices, (std::vector<unsigned int>{7, 7, 7}));
        EXPECT_EQ(model.scale, 42);
        return messages.Messages();
    }

    TempFolder folder{"orvanel-model"};
};

// A box from (10, -4, 0) to (12, -2, 2), its quads counter-clockwise seen
// from outside; the faces' normals in the same order as the faces.
const char* const kCubeVertices =
    "v 10 -4 0\nv 12 -4 0\nv 12 -2 0\nv 10 -2 0\n"
    "v 10 -4 2\nv 12 -4 2\nv 12 -2 2\nv 10 -2 2\n";
const char* const kCubeNormals = "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n";
const char* const kCubeFacesWithNormals =
    "f 1//1 4//1 3//1 2//1\nf 5//2 6//2 7//2 8//2\nf 1//3 2//3 6//3 5//3\n"
    "f 4//4 8//4 7//4 3//4\nf 1//5 5//5 8//5 4//5\nf 2//6 3//6 7//6 6//6\n";
const char* const kCubeFaces = "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n";

// Each normal of a box's vertex is the normal of the face it belongs to.
void ExpectFaceNormalsOnBox(const ModelMesh& mesh) {
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        const Vec face = FaceNormal(mesh, t);
        const double length = std::sqrt(Dot(face, face));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(Dot(Normal(mesh, mesh.indices[3 * t + k]), face) / length, 1.0, 1e-6)
                << "triangle " << t << " corner " << k;
        }
    }
}

TEST_F(ModelFileTest, ObjCubeIsCentredScaledAndKeepsItsNormals) {
    ModelLoadOptions options;
    options.radius = 3;
    const LoadedModel model =
        Load(Write("cube.obj", std::string(kCubeVertices) + kCubeNormals + kCubeFacesWithNormals), options);
    EXPECT_EQ(model.mesh.TriangleCount(), 12u);
    EXPECT_FALSE(model.normalsMade);
    EXPECT_DOUBLE_EQ(model.centre.x, 11);
    EXPECT_DOUBLE_EQ(model.centre.y, -3);
    EXPECT_DOUBLE_EQ(model.centre.z, 1);
    EXPECT_DOUBLE_EQ(model.scale, 3 / std::sqrt(3.0));
    ExpectWellFormed(model.mesh);
    ExpectFitted(model.mesh, 3);
    EXPECT_GT(SignedVolume6(model.mesh), 0);
    ExpectFaceNormalsOnBox(model.mesh);
}

// Without normals in the file both ways of making them give a box its
// faces' normals: its edges are creases, not a smooth surface.
TEST_F(ModelFileTest, ObjCubeWithoutNormalsGetsItsFacesNormalsEitherWay) {
    const std::string path = Write("bare.obj", std::string(kCubeVertices) + kCubeFaces);
    for (MadeNormals made : {MadeNormals::kSmooth, MadeNormals::kByFace}) {
        SCOPED_TRACE(made == MadeNormals::kSmooth ? "smooth" : "by face");
        ModelLoadOptions options;
        options.madeNormals = made;
        const LoadedModel model = Load(path, options);
        EXPECT_TRUE(model.normalsMade);
        EXPECT_EQ(model.mesh.TriangleCount(), 12u);
        ExpectWellFormed(model.mesh);
        ExpectFitted(model.mesh, 1);
        EXPECT_GT(SignedVolume6(model.mesh), 0);
        ExpectFaceNormalsOnBox(model.mesh);
    }
}

// A low pyramid, its four faces tilted 11 degrees from the base's normal:
// a smooth surface at its apex, where the smooth normal is straight up and
// each face's own is tilted.
TEST_F(ModelFileTest, MadeNormalsAreSmoothOrByFaceAsAsked) {
    const std::string path = Write("roof.obj",
                                   "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nv 0 0 0.2\n"
                                   "f 1 2 5\nf 2 3 5\nf 3 4 5\nf 4 1 5\n");
    struct Case {
        MadeNormals made;
        bool upAtApex;
    };
    for (const Case& c : {Case{MadeNormals::kSmooth, true}, Case{MadeNormals::kByFace, false}}) {
        SCOPED_TRACE(c.upAtApex ? "smooth" : "by face");
        ModelLoadOptions options;
        options.madeNormals = c.made;
        const LoadedModel model = Load(path, options);
        ASSERT_EQ(model.mesh.TriangleCount(), 4u);
        ExpectWellFormed(model.mesh);
        int apexCorners = 0;
        for (std::size_t t = 0; t < 4; ++t) {
            for (int k = 0; k < 3; ++k) {
                const std::size_t v = model.mesh.indices[3 * t + k];
                if (Position(model.mesh, v).z <= 0) {
                    continue;
                }
                ++apexCorners;
                const Vec n = Normal(model.mesh, v);
                const Vec face = FaceNormal(model.mesh, t);
                if (c.upAtApex) {
                    EXPECT_NEAR(n.z, 1.0, 1e-6);
                } else {
                    EXPECT_NEAR(Dot(n, face) / std::sqrt(Dot(face, face)), 1.0, 1e-6);
                    EXPECT_NEAR(n.z, 1 / std::sqrt(1.04), 1e-6);
                }
            }
        }
        EXPECT_EQ(apexCorners, 4);
    }
}

// A tetrahedron with a square pyramid's quad, in the text formats: an ASCII
// PLY of shared vertices and no normals, an ASCII STL whose facets carry
// their normals.
TEST_F(ModelFileTest, PlyAndAsciiStl) {
    const std::string ply = Write("pyramid.ply",
                                  "ply\nformat ascii 1.0\nelement vertex 5\n"
                                  "property float x\nproperty float y\nproperty float z\n"
                                  "element face 5\nproperty list uchar int vertex_indices\nend_header\n"
                                  "0 0 0\n4 0 0\n4 4 0\n0 4 0\n2 2 3\n"
                                  "4 0 3 2 1\n3 0 1 4\n3 1 2 4\n3 2 3 4\n3 3 0 4\n");
    const std::string stl = Write("tetra.stl",
                                  "solid tetra\n"
                                  "facet normal 0 0 -1\nouter loop\nvertex 0 0 0\nvertex 0 1 0\nvertex 1 0 0\n"
                                  "endloop\nendfacet\n"
                                  "facet normal 0 -1 0\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 0 1\n"
                                  "endloop\nendfacet\n"
                                  "facet normal -1 0 0\nouter loop\nvertex 0 0 0\nvertex 0 0 1\nvertex 0 1 0\n"
                                  "endloop\nendfacet\n"
                                  "facet normal 0.57735 0.57735 0.57735\nouter loop\nvertex 1 0 0\n"
                                  "vertex 0 1 0\nvertex 0 0 1\nendloop\nendfacet\n"
                                  "endsolid tetra\n");
    struct Case {
        std::string path;
        std::size_t triangles;
        bool normalsMade;
    };
    for (const Case& c : {Case{ply, 6, true}, Case{stl, 4, false}}) {
        SCOPED_TRACE(c.path);
        ModelLoadOptions options;
        options.radius = 0.5;
        const LoadedModel model = Load(c.path, options);
        EXPECT_EQ(model.mesh.TriangleCount(), c.triangles);
        EXPECT_EQ(model.normalsMade, c.normalsMade);
        ExpectWellFormed(model.mesh);
        ExpectFitted(model.mesh, 0.5);
        EXPECT_GT(SignedVolume6(model.mesh), 0);
        EXPECT_EQ(ShareOfNormalsWithWinding(model.mesh), 1.0);
    }
}

template <typename T>
void Append(std::vector<unsigned char>* bytes, const std::vector<T>& values) {
    const std::size_t at = bytes->size();
    bytes->resize(at + values.size() * sizeof(T));
    std::memcpy(bytes->data() + at, values.data(), values.size() * sizeof(T));
}

// A glTF 2.0 tetrahedron of corners (0, 0, 0), (1, 0, 0), (0, 1, 0) and
// (0, 0, 1), its buffer in the file (a data URI), without normals, placed
// by the nodes given.
std::string TetraGltf(const std::string& sceneNodes, const std::string& nodes) {
    std::vector<unsigned char> buffer;
    Append(&buffer, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});  // 48 bytes
    Append(&buffer, std::vector<std::uint16_t>{0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});  // 24 bytes
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":)" + sceneNodes + "}]," +
           R"("nodes":)" + nodes + "," +
           R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],)"
           R"("accessors":[{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3",)"
           R"("min":[0,0,0],"max":[1,1,1]},{"bufferView":1,"componentType":5123,"count":12,"type":"SCALAR"}],)"
           R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":48},{"buffer":0,"byteOffset":48,"byteLength":24}],)"
           R"("buffers":[{"byteLength":72,"uri":"data:application/octet-stream;base64,)" +
           Base64(buffer) + R"("}]})";
}

// The nodes' transforms are the model's: the centre is in the scene's
// units, a mesh that two nodes name is there twice (and counted twice
// against the limit), and a mirroring node keeps the faces outward.
TEST_F(ModelFileTest, GltfNodesPlaceTheMesh) {
    struct Case {
        const char* name;
        std::string sceneNodes;
        std::string nodes;
        std::size_t triangles;
        VectorR3 centre;
        double halfDiagonal;  // of the placed model's box, in the scene's units
    };
    const Case cases[] = {
        {"moved and doubled", "[0]", R"([{"mesh":0,"translation":[10,0,0],"scale":[2,2,2]}])", 4, {11, 1, 1},
         std::sqrt(3.0)},
        {"nested", "[0]", R"([{"children":[1],"translation":[0,5,0]},{"mesh":0,"translation":[1,0,0]}])", 4,
         {1.5, 5.5, 0.5}, std::sqrt(0.75)},
        {"named twice", "[0,1]", R"([{"mesh":0},{"mesh":0,"translation":[3,0,0]}])", 8, {2, 0.5, 0.5},
         std::sqrt(16.0 + 1 + 1) / 2},
        {"mirrored", "[0]", R"([{"mesh":0,"scale":[-1,1,1]}])", 4, {-0.5, 0.5, 0.5}, std::sqrt(0.75)},
    };
    for (const Case& c : cases) {
        const std::string path = Write(std::string(c.name) + ".gltf", TetraGltf(c.sceneNodes, c.nodes));
        for (MadeNormals made : {MadeNormals::kSmooth, MadeNormals::kByFace}) {
            SCOPED_TRACE(std::string(c.name) + (made == MadeNormals::kSmooth ? ", smooth" : ", by face"));
            ModelLoadOptions options;
            options.madeNormals = made;
            const LoadedModel model = Load(path, options);
            EXPECT_EQ(model.mesh.TriangleCount(), c.triangles);
            EXPECT_TRUE(model.normalsMade);
            EXPECT_NEAR(model.centre.x, c.centre.x, 1e-6);
            EXPECT_NEAR(model.centre.y, c.centre.y, 1e-6);
            EXPECT_NEAR(model.centre.z, c.centre.z, 1e-6);
            EXPECT_NEAR(model.scale, 1 / c.halfDiagonal, 1e-6);
            ExpectWellFormed(model.mesh);
            ExpectFitted(model.mesh, 1);
            EXPECT_GT(SignedVolume6(model.mesh), 0);
            EXPECT_EQ(ShareOfNormalsWithWinding(model.mesh), 1.0);
        }
        ModelLoadOptions options;
        options.maxTriangles = c.triangles - 1;
        EXPECT_EQ(Refusal(path, options), "LoadModelFile: Model file " + path + " has " +
                                              std::to_string(c.triangles) + " triangles, over the limit of " +
                                              std::to_string(c.triangles - 1) + "; not loaded.\n");
    }
}

// Each refusal, with the one line that says which file and why.
TEST_F(ModelFileTest, RefusesWithOneLineNamingTheFile) {
    const std::string missing = folder.Utf8("missing.obj");
    const char* const kProse = "Shopping: bread, milk, a teapot.\n";
    const std::string text = Write("notes.txt", kProse);
    const std::string off = Write("tetra.off", "OFF\n4 4 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n"
                                               "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n");
    const std::string points = Write("points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n");
    const std::string lines = Write("lines.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2 3\n");
    const std::string infinite = Write("infinite.obj", "v 0 0 0\nv inf 0 0\nv 0 1 0\nf 1 2 3\n");
    const std::string large = folder.Utf8("large.stl");
    ASSERT_TRUE(MakeHollowFile(large, ModelLoadOptions::kMaxFileBytes + 1));
    const std::string notAModel = "is not a model that can be read (OBJ, PLY, STL or glTF 2.0): ";
    struct Case {
        std::string path;
        std::string start;  // of the line after "LoadModelFile: Model file PATH "
        std::string end;
    };
    const Case cases[] = {
        {missing, "could not be opened: No such file or directory.", ""},
        {folder.Path(), "is a directory, not a regular file; not read.", ""},
        {text, notAModel, "."},
        // Text under a model's name: OBJ reads any line it does not know
        // as nothing, so prose is an OBJ without triangles.
        {Write("notes.obj", kProse), "has no triangles; not loaded.", ""},
        {Write("notes.ply", kProse), notAModel, "."},
        {Write("notes.stl", kProse), notAModel, "."},
        {Write("notes.gltf", kProse), notAModel, "."},
        {off, notAModel, "."},
        {points, "has no triangles; not loaded.", ""},
        {Write("index.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                                     "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
                                     "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n"), "names a vertex or mesh that it does not have", ""},
        {lines, "has no triangles; not loaded.", ""},
        {infinite, "has a coordinate that is not a finite number; not loaded.", ""},
        {large, "is 67108865 bytes, over the limit of 67108864 bytes (64 MiB); not read.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string line = Refusal(c.path);
        const std::string head = "LoadModelFile: Model file " + c.path + " " + c.start;
        EXPECT_EQ(line.substr(0, head.size()), head) << line;
        EXPECT_GT(line.size(), head.size() + c.end.size()) << line;
        EXPECT_EQ(line.substr(line.size() - c.end.size() - 1), c.end + "\n") << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    }
}

// Paths are UTF-8 on every system, as the program's other file reads take
// them: a name outside ASCII is read, and a refusal names it as given.
TEST_F(ModelFileTest, PathsOutsideAscii) {
    const std::string cube = Write("w\xc3\xbcrfel-\xe7\xab\x8b\xe6\x96\xb9.obj",  // würfel-立方
                                   std::string(kCubeVertices) + kCubeFaces);
    EXPECT_EQ(Load(cube).mesh.TriangleCount(), 12u);
    const std::string big = Write("gr\xc3\xb6\xc3\x9f" "er.obj", std::string(kCubeVertices) + kCubeFaces);  // größer
    ModelLoadOptions options;
    options.maxTriangles = 11;
    EXPECT_EQ(Refusal(big, options),
              "LoadModelFile: Model file " + big + " has 12 triangles, over the limit of 11; not loaded.\n");
    const std::string missing = folder.Utf8("f\xc3\xa9hlt.obj");  // féhlt
    EXPECT_EQ(Refusal(missing),
              "LoadModelFile: Model file " + missing + " could not be opened: No such file or directory.\n");
}

TEST_F(ModelFileTest, RefusesWhatIsNoRegularFile) {
    for (const PipeOrDevice& other : MakePipesAndDevices(folder.Path())) {
        SCOPED_TRACE(other.path);
        EXPECT_EQ(Refusal(other.path),
                  "LoadModelFile: Model file " + other.path + " is " + other.kind + ", not a regular file; not read.\n");
    }
}

// An empty file of a model's name is no model; a file of exactly the size
// limit is read, and refused for what it holds, not for its size.
TEST_F(ModelFileTest, SizeLimitIsInclusive) {
    const std::string empty = Write("empty.stl", "");
    EXPECT_NE(Refusal(empty).find(" is not a model that can be read"), std::string::npos);
    const std::string limit = folder.Utf8("limit.stl");
    ASSERT_TRUE(MakeHollowFile(limit, ModelLoadOptions::kMaxFileBytes));
    const std::string line = Refusal(limit);
    EXPECT_EQ(line.find("over the limit"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
}

TEST_F(ModelFileTest, TriangleLimitIsAParameter) {
    const std::string cube = Write("cube.obj", std::string(kCubeVertices) + kCubeFaces);
    ModelLoadOptions options;
    options.maxTriangles = 12;
    EXPECT_EQ(Load(cube, options).mesh.TriangleCount(), 12u);
    options.maxTriangles = 11;
    EXPECT_EQ(Refusal(cube, options),
              "LoadModelFile: Model file " + cube + " has 12 triangles, over the limit of 11; not loaded.\n");
}

// A binary PLY of three vertices with normals and that many triangles on
// them: 13 bytes a triangle, so the real limit fits in 26 MB.
std::string PlyOfTriangles(unsigned long long triangles) {
    std::string bytes = "ply\nformat binary_little_endian 1.0\nelement vertex 3\n"
                        "property float x\nproperty float y\nproperty float z\n"
                        "property float nx\nproperty float ny\nproperty float nz\n"
                        "element face " +
                        std::to_string(triangles) + "\nproperty list uchar uint vertex_indices\nend_header\n";
    const float vertices[18] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1};
    bytes.append(reinterpret_cast<const char*>(vertices), sizeof vertices);
    unsigned char face[13] = {3};
    const std::uint32_t corners[3] = {0, 1, 2};
    std::memcpy(face + 1, corners, sizeof corners);
    for (unsigned long long t = 0; t < triangles; ++t) {
        bytes.append(reinterpret_cast<const char*>(face), sizeof face);
    }
    return bytes;
}

TEST_F(ModelFileTest, RealTriangleLimit) {
    const unsigned long long limit = ModelLoadOptions::kMaxTriangles;
    const std::string over = Write("over.ply", PlyOfTriangles(limit + 1));
    EXPECT_EQ(Refusal(over), "LoadModelFile: Model file " + over + " has 2000001 triangles, over the limit of " +
                                 "2000000; not loaded.\n");
    const std::string at = Write("at.ply", PlyOfTriangles(limit));
    EXPECT_EQ(Load(at).mesh.TriangleCount(), limit);
}

// Whatever assimp makes of a broken file, it says nothing on the console
// itself: the console gets the loader's one line, through the program's
// sink, and nothing else.
TEST_F(ModelFileTest, AssimpPrintsNothing) {
    const std::string broken[] = {
        Write("broken.obj", "v 0 0 0\nf 1 2 3\nusemtl nowhere\nmtllib missing.mtl\n"),
        Write("broken.ply", "ply\nformat ascii 1.0\nelement vertex 2\nend_header\n1 2\n"),
        Write("broken.gltf", R"({"asset":{"version":"2.0"},"meshes":[{"primitives":[{"attributes":{"POSITION":5}}]}]})"),
        Write("broken.stl", "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0\n"),
    };
    const std::string capturePath = folder.Utf8("console.txt");
    for (const std::string& path : broken) {
        SCOPED_TRACE(path);
        LoadedModel model;
        MessageCollector messages;
        std::string console;
        {
            ConsoleCapture capture(capturePath);
            LoadModelFile(path, {}, &model);
            console = capture.Text();
        }
        EXPECT_EQ(messages.Messages().find('\n'), messages.Messages().size() - 1) << messages.Messages();
        EXPECT_EQ(console, messages.Messages());
    }
}

// The sample models of the package, where it put them; without it the
// cases are skipped, not passed.
class ModelFileSamplesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (root.empty() || !std::filesystem::exists(root + "/OBJ/box.obj")) {
            GTEST_SKIP() << "assimp-testmodels is not installed (scripts/install-deps.sh check installs it; "
                            "the Windows build has none)";
        }
    }
    const std::string root = ORVANEL_ASSIMP_MODELS;
};

// Each format at least once.
TEST_F(ModelFileSamplesTest, PackageModels) {
    struct Case {
        const char* file;
        std::size_t triangles;  // from the file's own header or face lines
        bool normalsMade;
        bool closed;
    };
    const Case cases[] = {
        {"OBJ/box.obj", 12, true, true},
        {"OBJ/spider.obj", 1368, true, false},
        {"OBJ/WusonOBJ.obj", 3732, false, true},
        {"PLY/cube.ply", 12, true, true},
        {"PLY/cube_binary.ply", 12, true, true},
        {"PLY/Wuson.ply", 3732, false, true},
        {"STL/Wuson.stl", 3732, true, true},
        {"STL/Spider_binary.stl", 1368, true, false},
        {"STL/Spider_ascii.stl", 1368, true, false},
        {"glTF2/BoxTextured-glTF/BoxTextured.gltf", 12, false, true},
        {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", 12, false, true},
        {"glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf", 12, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LoadedModel model;
        MessageCollector messages;
        ModelLoadOptions options;
        options.radius = 2.5;
        ASSERT_TRUE(LoadModelFile(root + "/" + c.file, options, &model)) << messages.Messages();
        EXPECT_EQ(messages.Messages(), "");
        EXPECT_EQ(model.mesh.TriangleCount(), c.triangles);
        EXPECT_EQ(model.normalsMade, c.normalsMade);
        ExpectWellFormed(model.mesh);
        ExpectFitted(model.mesh, 2.5);
        EXPECT_GT(model.scale, 0);
        if (c.closed) {
            EXPECT_GT(SignedVolume6(model.mesh), 0);
            EXPECT_GE(ShareOfNormalsWithWinding(model.mesh), 0.99);
        }
    }
}

// Other formats that the library reads are refused, as in a build whose
// assimp has only the four importers, and so are broken samples.
TEST_F(ModelFileSamplesTest, PackageFilesRefused) {
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"3DS/RotatingCube.3DS", " is not a model that can be read"},
        {"glTF/TwoBoxes/TwoBoxes.gltf", " is not a model that can be read"},
        {"glTF2/IndexOutOfRange/AllIndicesOutOfRange.gltf", " is not a model that can be read"},
        {"glTF2/BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", " has a coordinate that is not a finite number"},
        {"invalid/empty.obj", " is not a model that can be read"},
        {"OBJ/point_cloud.obj", " has no triangles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = root + "/" + c.file;
        LoadedModel model;
        MessageCollector messages;
        EXPECT_FALSE(LoadModelFile(path, {}, &model));
        const std::string head = "LoadModelFile: Model file " + path + c.why;
        EXPECT_EQ(messages.Messages().substr(0, head.size()), head) << messages.Messages();
        EXPECT_EQ(messages.Messages().find('\n'), messages.Messages().size() - 1) << messages.Messages();
    }
}

}  // namespace
