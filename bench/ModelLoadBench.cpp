// Loading a generated model of 1 million triangles (a torus of 1000 x 500
// quads) beside assimp's import of the same file alone, for the bound of
// the loader at 1.5 times the import. Each load reports that ratio as the
// counter vs_import, against the fastest of three imports made before it.
// The file comes as a binary PLY and a binary glTF with normals, where the
// loader's own work is the copy into the scene's form, and as a binary PLY
// without normals, where assimp's smooth normals over every corner add
// far more than the import.
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "model/ModelFile.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kAround = 1000;  // quads around the ring
constexpr int kTube = 500;     // quads around the tube
constexpr std::uint32_t kVertices = kAround * kTube;
constexpr std::uint32_t kTriangles = 2 * kVertices;

enum Kind { kPlyWithNormals, kPlyBare, kGlb };

struct Torus {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<std::uint32_t> indices;
};

// A closed torus of radii 2 and 0.5 about the z axis, its quads split in
// two, counter-clockwise seen from outside.
Torus MakeTorus() {
    Torus t;
    t.positions.reserve(3 * kVertices);
    t.normals.reserve(3 * kVertices);
    for (int i = 0; i < kAround; ++i) {
        const double u = 2 * kPi * i / kAround;
        for (int j = 0; j < kTube; ++j) {
            const double v = 2 * kPi * j / kTube;
            const double n[3] = {std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v)};
            const double r = 2 + 0.5 * std::cos(v);
            t.positions.insert(t.positions.end(), {float(r * std::cos(u)), float(r * std::sin(u)), float(0.5 * n[2])});
            t.normals.insert(t.normals.end(), {float(n[0]), float(n[1]), float(n[2])});
        }
    }
    t.indices.reserve(3 * kTriangles);
    auto at = [](int i, int j) { return std::uint32_t((i % kAround) * kTube + (j % kTube)); };
    for (int i = 0; i < kAround; ++i) {
        for (int j = 0; j < kTube; ++j) {
            const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            t.indices.insert(t.indices.end(), {a, b, c, a, c, d});
        }
    }
    return t;
}

template <typename T>
void Put(std::string* bytes, const T& value) {
    bytes->append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string Ply(const Torus& t, bool normals) {
    std::string bytes = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(kVertices) +
                        "\nproperty float x\nproperty float y\nproperty float z\n";
    if (normals) {
        bytes += "property float nx\nproperty float ny\nproperty float nz\n";
    }
    bytes += "element face " + std::to_string(kTriangles) + "\nproperty list uchar uint vertex_indices\nend_header\n";
    for (std::uint32_t v = 0; v < kVertices; ++v) {
        bytes.append(reinterpret_cast<const char*>(&t.positions[3 * v]), 12);
        if (normals) {
            bytes.append(reinterpret_cast<const char*>(&t.normals[3 * v]), 12);
        }
    }
    for (std::uint32_t f = 0; f < kTriangles; ++f) {
        Put(&bytes, std::uint8_t{3});
        bytes.append(reinterpret_cast<const char*>(&t.indices[3 * f]), 12);
    }
    return bytes;
}

// One buffer in the file's binary chunk: positions, normals, indices.
std::string Glb(const Torus& t) {
    const std::size_t floats = t.positions.size() * 4, indices = t.indices.size() * 4;
    const std::string n = std::to_string(kVertices);
    std::string json =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1},"indices":2}]}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"count":)" + n +
        R"(,"type":"VEC3","min":[-2.5,-2.5,-0.5],"max":[2.5,2.5,0.5]},)"
        R"({"bufferView":1,"componentType":5126,"count":)" + n + R"(,"type":"VEC3"},)"
        R"({"bufferView":2,"componentType":5125,"count":)" + std::to_string(t.indices.size()) +
        R"(,"type":"SCALAR"}],"bufferViews":[)"
        R"({"buffer":0,"byteOffset":0,"byteLength":)" + std::to_string(floats) + "},"
        R"({"buffer":0,"byteOffset":)" + std::to_string(floats) + R"(,"byteLength":)" + std::to_string(floats) + "},"
        R"({"buffer":0,"byteOffset":)" + std::to_string(2 * floats) + R"(,"byteLength":)" + std::to_string(indices) +
        R"(}],"buffers":[{"byteLength":)" + std::to_string(2 * floats + indices) + "}]}";
    json.append((4 - json.size() % 4) % 4, ' ');
    const std::uint32_t binLength = static_cast<std::uint32_t>(2 * floats + indices);
    std::string bytes;
    Put(&bytes, std::uint32_t{0x46546C67});  // "glTF"
    Put(&bytes, std::uint32_t{2});
    Put(&bytes, std::uint32_t(12 + 8 + json.size() + 8 + binLength));
    Put(&bytes, std::uint32_t(json.size()));
    Put(&bytes, std::uint32_t{0x4E4F534A});  // "JSON"
    bytes += json;
    Put(&bytes, binLength);
    Put(&bytes, std::uint32_t{0x004E4942});  // "BIN"
    bytes.append(reinterpret_cast<const char*>(t.positions.data()), floats);
    bytes.append(reinterpret_cast<const char*>(t.normals.data()), floats);
    bytes.append(reinterpret_cast<const char*>(t.indices.data()), indices);
    return bytes;
}

// Each kind's file, written once, removed when the process ends.
const std::string& ModelPath(Kind kind) {
    static std::map<Kind, std::string> paths;
    auto found = paths.find(kind);
    if (found == paths.end()) {
        static const Torus torus = MakeTorus();
        char path[] = "/tmp/orvanel-model-bench-XXXXXX";
        close(mkstemp(path));
        const std::string named = std::string(path) + (kind == kGlb ? ".glb" : ".ply");
        std::rename(path, named.c_str());
        std::ofstream(named, std::ios::binary)
            << (kind == kGlb ? Glb(torus) : Ply(torus, kind == kPlyWithNormals));
        if (paths.empty()) {
            std::atexit([] {
                for (const auto& file : paths) {
                    std::remove(file.second.c_str());
                }
            });
        }
        found = paths.emplace(kind, named).first;
    }
    return found->second;
}

const char* KindName(Kind kind) {
    return kind == kPlyWithNormals ? "binary PLY with normals" : kind == kPlyBare ? "binary PLY without normals"
                                                                                  : "binary glTF with normals";
}

using Clock = std::chrono::steady_clock;

// assimp reading the file into its own scene, and nothing more.
bool Import(const std::string& path) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    return scene != nullptr && scene->mNumMeshes > 0;
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BM_ModelImport(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const std::string& path = ModelPath(kind);
    state.SetLabel(KindName(kind));
    for (auto _ : state) {
        if (!Import(path)) {
            state.SkipWithError("assimp did not read the generated file");
            break;
        }
    }
}

void BM_ModelLoad(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const std::string& path = ModelPath(kind);
    state.SetLabel(KindName(kind));
    double importBest = 1e30;
    for (int run = 0; run < 3; ++run) {
        const Clock::time_point start = Clock::now();
        Import(path);
        importBest = std::min(importBest, Seconds(start));
    }
    ModelLoadOptions options;
    options.radius = 2.5;
    double loadSum = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        LoadedModel model;
        if (!LoadModelFile(path, options, &model) || model.mesh.TriangleCount() != kTriangles) {
            state.SkipWithError("the generated file did not load");
            break;
        }
        loadSum += Seconds(start);
        benchmark::DoNotOptimize(model.mesh.vertices.data());
    }
    if (state.iterations() > 0) {
        state.counters["import_ms"] = 1e3 * importBest;
        state.counters["vs_import"] = loadSum / double(state.iterations()) / importBest;
    }
}

}  // namespace

BENCHMARK(BM_ModelImport)->DenseRange(kPlyWithNormals, kGlb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelLoad)->DenseRange(kPlyWithNormals, kGlb)->Unit(benchmark::kMillisecond);
