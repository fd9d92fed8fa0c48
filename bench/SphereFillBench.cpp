// The cost of filling a sphere's buffers, per vertex, beside a loop that only
// evaluates the sines and cosines of every vertex's two angles once per vertex
// (what a fill without per-column and per-stack reuse would have to pay).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/GlGeomSphere.h"

namespace {

// Google Benchmark multiplies the count by the iterations, divides by the measured time and
// inverts the result, so 58 vertices filled in 2.9 microseconds per iteration show as 50 ns.
void SetPerVertex(benchmark::State& state, int vertices) {
    state.counters["vertices"] = vertices;
    state.counters["time/vertex"] = benchmark::Counter(
        vertices, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FillMeshBuffers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const GlGeomSphere sphere(n, n);
    // Normals without texture coordinates: for n = 8 that is 2 + 7 * 8 = 58 vertices of 6 floats
    // and 336 indices. The sphere writes by its own counts, so these must be made from the same n.
    const SphereCounts counts = SphereCounts::For(n, n, true, false);
    std::vector<float> vertices(static_cast<size_t>(counts.vertexFloats));
    std::vector<unsigned int> indices(static_cast<size_t>(counts.indices));
    for (auto _ : state) {
        sphere.FillMeshBuffers(vertices.data(), indices.data(), 0, counts.normalOffset, -1,
                               counts.strideFloats);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
    SetPerVertex(state, counts.vertices);
}

void BM_TrigPerVertex(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const SphereCounts counts = SphereCounts::For(n, n, true, false);
    // Four values per vertex. The loops below skip the two poles, so for n = 8 they write 224 of
    // the 232 floats.
    std::vector<float> out(static_cast<size_t>(counts.vertices) * 4);
    for (auto _ : state) {
        float* o = out.data();
        for (int i = 0; i < n; i++) {
            const double theta = (static_cast<float>(i) * 6.2831855f) / static_cast<float>(n);
            for (int j = 1; j < n; j++) {
                const double phi = (static_cast<float>(j) / static_cast<float>(n)) * 3.1415927f;
                *o++ = static_cast<float>(std::sin(theta));
                *o++ = static_cast<float>(std::cos(theta));
                *o++ = static_cast<float>(std::sin(phi));
                *o++ = static_cast<float>(std::cos(phi));
            }
        }
        // Keeps the compiler from dropping the loops, whose results nothing else reads.
        benchmark::DoNotOptimize(out.data());
    }
    SetPerVertex(state, counts.vertices);
}

}  // namespace

// These counts lie within the 3 to 255 that GlGeomSphere's Remesh clamps to, with 255 as its upper
// end.
BENCHMARK(BM_FillMeshBuffers)->Arg(8)->Arg(16)->Arg(32)->Arg(255);
BENCHMARK(BM_TrigPerVertex)->Arg(8)->Arg(16)->Arg(32)->Arg(255);

