// Live shader editing: what the watch costs in every pass of the loop when
// nothing changed, and the time from a write of the shader file to the
// first frame drawn with its new shaders, the loop run as main runs it (a
// pass waits up to 1/60 s for events). Each write is a new text of the
// lighting function, which both programs hold, as an edit is: the driver's
// shader cache never answers for the compiler. The
// reload alone (reading, compiling, linking, switching) is a counter of its
// own, and so is the first new frame's wait for the driver, which compiles
// the new shaders' machine code when they first draw (llvmpipe does); the
// rest is the 100 ms that a change settles and the loop's passes.
#include "GlApi.h"
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchScene.h"
#include "FileWatch.h"
#include "LiveShaders.h"
#include "Scene.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ShaderText() {
    std::ifstream in(ORVANEL_BUILD_DIR "/DurEdodu.glsl", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pass's check with nothing to do: a steady clock and a read of the
// inotify queue that finds it empty.
void BM_LiveShaderPass(benchmark::State& state) {
    const std::string path = "/tmp/orvanel-bench-watch.glsl";
    std::ofstream(path) << "x";
    FileWatch watch(path);
    if (!watch.UsesInotify()) {
        state.SetLabel("stat");
    }
    for (auto _ : state) {
        const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        benchmark::DoNotOptimize(watch.ChangeDue(now));
    }
    std::remove(path.c_str());
}

void BM_EditToNewFrame(benchmark::State& state) {
    if (!SceneReady()) {
        state.SkipWithError("no OpenGL context or no scene");
        return;
    }
    const std::string path = "/tmp/orvanel-bench-live.glsl";
    const std::string text = ShaderText();
    // The edit lands in the lighting function, which both programs compile.
    const std::string from = "#beginglsl codeblock calcPhongLighting\n";
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        state.SkipWithError("the shader file has changed shape");
        return;
    }
    std::ofstream(path, std::ios::binary) << text;
    const std::string kept = theScene.shaderFile;
    theScene.shaderFile = path;
    StartLiveShaders(path);
    // The reload's line goes to standard output; keep the table clean.
    std::fflush(stdout);
    const int savedStdout = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    close(devNull);
    double reloadSeconds = 0.0, firstFrameSeconds = 0.0;
    // A text no earlier run has written either.
    const long run = static_cast<long>(Clock::now().time_since_epoch().count());
    int edits = 0;
    for (auto _ : state) {
        std::string edited = text;
        edited.insert(at + from.size(), "// edit " + std::to_string(edits) + " of run " + std::to_string(run) + "\n");
        const unsigned int before = theScene.programGouraud;
        const auto written = Clock::now();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << edited;
        for (;;) {
            const auto pass = Clock::now();
            ServiceLiveShaders();
            if (theScene.programGouraud != before) {
                const auto reloaded = Clock::now();
                reloadSeconds += std::chrono::duration<double>(reloaded - pass).count();
                RenderScene();
                glFinish();  // the first frame with the new shaders is drawn
                firstFrameSeconds += std::chrono::duration<double>(Clock::now() - reloaded).count();
                break;
            }
            RenderScene();
            glfwSwapBuffers(benchWindow);
            glfwWaitEventsTimeout(1.0 / 60.0);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - written).count());
        edits++;
    }
    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    state.counters["reload_ms"] = edits > 0 ? 1000.0 * reloadSeconds / edits : 0.0;
    state.counters["first_frame_ms"] = edits > 0 ? 1000.0 * firstFrameSeconds / edits : 0.0;
    theScene.shaderFile = kept;
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_LiveShaderPass)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_EditToNewFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
