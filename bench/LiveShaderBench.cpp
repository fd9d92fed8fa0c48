// Live shader editing: what the watch costs in every pass of the loop when
// nothing changed, and the time from a write of the shader file to the
// first frame drawn with its new shaders, the loop run as main runs it
// (paced by FramePacer: a pass waits up to 1/60 s for events). Each write
// is a new text of the lighting function, which both programs hold, as an
// edit is: the driver's shader cache never answers for the compiler. The
// reload alone (reading, compiling, linking, switching) is a counter of its
// own, and so is the first new frame's wait for the driver, which compiles
// the new shaders' machine code when they first draw (llvmpipe does). The
// rest is ours, a row of its own: the watch and the loop, until the pass
// that finds the change due (a closed write is due at once) has reloaded
// and starts the frame.
#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/FramePacer.h"
#include "app/LiveShaders.h"
#include "bench/BenchScene.h"
#include "platform/FileWatch.h"
#include "scene/Scene.h"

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
    if (!watch.UsesNotifications()) {
        state.SetLabel("stat");
    }
    for (auto _ : state) {
        const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        benchmark::DoNotOptimize(watch.ChangeDue(now));
    }
    std::remove(path.c_str());
}

// The times of one edit, from its write.
struct EditTimes {
    double total = 0.0;       // to the first frame with the new shaders, finished
    double reload = 0.0;      // the reload itself
    double firstFrame = 0.0;  // that frame, from its start
    // The rest: the watch and the loop, until the reload and the frame start.
    double Ours() const { return total - reload - firstFrame; }
};

// Runs the loop's passes as main does, the light in motion, while another
// thread writes the edited text at a moment of the loop's cycle (delay
// after the call), as a save lands whenever the editor makes it; returns
// once the first frame with the new shaders is drawn.
EditTimes Edit(FramePacer* pacer, const std::string& path, const std::string& text, double delay) {
    EditTimes times;
    Clock::time_point written;
    std::thread editor([&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        written = Clock::now();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    });
    // Only the write can make a reload due. Its frame may come a pass later,
    // when an event woke the loop early.
    bool reloaded = false;
    Clock::time_point finished;
    for (bool drawn = false; !drawn;) {
        const auto pass = Clock::now();
        if (ServiceLiveShaders()) {
            const auto after = Clock::now();
            pacer->Change(1);
            reloaded = true;
            times.reload = std::chrono::duration<double>(after - pass).count();
        }
        if (pacer->DrawNow(SteadySeconds(), theScene.runAnimation)) {
            const auto frame = Clock::now();
            RenderScene();
            if (reloaded) {
                glFinish();  // the first frame with the new shaders is drawn
                finished = Clock::now();
                times.firstFrame = std::chrono::duration<double>(finished - frame).count();
                drawn = true;
            }
            glfwSwapBuffers(benchWindow);
        }
        glfwWaitEventsTimeout(pacer->WaitTimeout(SteadySeconds()));
    }
    editor.join();  // and so its time of writing is ours to read
    times.total = std::chrono::duration<double>(finished - written).count();
    return times;
}

// Each iteration one edit; the time it reports is the whole of it, or only
// our part.
void EditShaderFile(benchmark::State& state, bool oursOnly) {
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
    auto quiet = std::make_unique<QuietStdout>();
    EditTimes sum;
    // A text no earlier run has written either.
    const long run = static_cast<long>(Clock::now().time_since_epoch().count());
    int edits = 0;
    FramePacer pacer;
    for (auto _ : state) {
        std::string edited = text;
        edited.insert(at + from.size(), "// edit " + std::to_string(edits) + " of run " + std::to_string(run) + "\n");
        // The write lands at moments spread over some two frames' cycles.
        const double delay = 0.045 * ((edits * 7) % 20) / 20.0;
        const EditTimes t = Edit(&pacer, path, edited, delay);
        state.SetIterationTime(oursOnly ? t.Ours() : t.total);
        sum.total += t.total;
        sum.reload += t.reload;
        sum.firstFrame += t.firstFrame;
        edits++;
    }
    quiet.reset();
    const double perEdit = edits > 0 ? 1000.0 / edits : 0.0;
    state.counters["ours_ms"] = perEdit * sum.Ours();
    state.counters["reload_ms"] = perEdit * sum.reload;
    state.counters["first_frame_ms"] = perEdit * sum.firstFrame;
    theScene.shaderFile = kept;
    std::remove(path.c_str());
}

void BM_EditToNewFrame(benchmark::State& state) { EditShaderFile(state, false); }
// Our part alone: the whole less the reload and the driver's first frame.
void BM_EditSeenByTheLoop(benchmark::State& state) { EditShaderFile(state, true); }

}  // namespace

BENCHMARK(BM_LiveShaderPass)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_EditToNewFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditSeenByTheLoop)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
