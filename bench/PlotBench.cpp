// What a change of the exponent costs the plots: the lobe's two forms
// rebuilt for a new exponent (which must stay well under 2 ms, so that the
// view can follow a slider at once), and the same plots written as SVG and
// CSV, which happens only when a user saves them.
#include <benchmark/benchmark.h>

#include "plot/LightingPlots.h"
#include "plot/PlotWriters.h"

namespace {

LobeInput Probe(float exponent) {
    LobeInput in;
    in.N = {0.1, 0.2, 1.0};
    in.L = {-0.6, 0.3, 0.8};
    in.V = {0.2, -0.1, 1.0};
    in.exponent = exponent;
    return in;
}

void BM_BuildLobePlots(benchmark::State& state) {
    const float exponent = static_cast<float>(state.range(0));
    for (auto _ : state) {
        LobePlots plots = BuildLobePlots(Probe(exponent));
        benchmark::DoNotOptimize(plots.polar.series[0].points.data());
    }
    state.counters["points"] = 2.0 * 3.0 * kLobeSamples;
}
BENCHMARK(BM_BuildLobePlots)->Arg(1)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_FalloffPlots(benchmark::State& state) {
    phLight light;
    light.LinearAttenuation = 0.1f;
    light.QuadraticAttenuation = 0.02f;
    light.SpotCosCutoff = 0.8f;
    light.SpotExponent = 8.0f;
    for (auto _ : state) {
        Plot attenuation = BuildAttenuationPlot(light, 0, 4.0);
        Plot spot = BuildSpotPlot(light, 0, 20.0);
        benchmark::DoNotOptimize(attenuation.series[0].points.data());
        benchmark::DoNotOptimize(spot.series[0].points.data());
    }
}
BENCHMARK(BM_FalloffPlots)->Unit(benchmark::kMicrosecond);

void BM_WriteLobeFiles(benchmark::State& state) {
    const LobePlots plots = BuildLobePlots(Probe(32.0f));
    for (auto _ : state) {
        std::string svg = PlotSvg(plots.polar);
        std::string csv = PlotCsv(plots.polar);
        benchmark::DoNotOptimize(svg.data());
        benchmark::DoNotOptimize(csv.data());
    }
}
BENCHMARK(BM_WriteLobeFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
