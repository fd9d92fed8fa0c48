// The cost of a frame: RenderScene followed by glFinish on an invisible
// 800 x 600 window, at mesh 8, 16 and 32, beside a baseline of the same seven
// draws with the same program: seven copies of the mesh, each moved to its
// sphere's place once beforehand, drawn with no lighting module, no error
// checks and no per-draw uploads. Their ratio is what the lighting module,
// the uploads and the checks cost. Then a whole frame with its swap, with and
// without the lab's panel, and the host side of one frame alone: the light's
// placement and encoding and the seven model-view matrices, without OpenGL.
#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/Callbacks.h"
#include "app/Shell.h"
#include "app/Window.h"
#include "bench/BenchScene.h"
#include "geometry/GlGeomSphere.h"
#include "lab/Explain.h"
#include "lab/Panel.h"
#include "scene/Scene.h"

namespace {

void BM_Frame(benchmark::State& state) {
    if (!SceneReady()) {
        state.SkipWithError("no OpenGL context or no scene");
        return;
    }
    const int mesh = static_cast<int>(state.range(0));
    theScene.theSphere.Remesh(mesh, mesh);
    RenderScene();  // the rebuild, outside the timing
    glFinish();
    for (auto _ : state) {
        RenderScene();
        glFinish();
    }
}

// A whole frame as the main loop makes it, at mesh 16: the scene, the
// panel when the argument is 1 (a sidebar, the scene framed beside it), the
// swap, and glFinish.
void BM_WholeFrame(benchmark::State& state) {
    if (!SceneReady()) {
        state.SkipWithError("no OpenGL context or no scene");
        return;
    }
    const bool withPanel = state.range(0) == 1;
    theScene.theSphere.Remesh(16, 16);
    if (withPanel != PanelShown()) {
        TogglePanel(benchWindow);
        FrameScene(benchWindow);
    }
    int width = 0, height = 0;
    FramedSize(&width, &height);
    for (int warm = 0; warm < 5; warm++) {  // the rebuild and the panel's first layout
        RenderScene();
        DrawPanel(benchWindow, width, height);
        glfwSwapBuffers(benchWindow);
    }
    glFinish();
    for (auto _ : state) {
        RenderScene();
        DrawPanel(benchWindow, width, height);
        glfwSwapBuffers(benchWindow);
        glFinish();
    }
    if (PanelShown()) {
        TogglePanel(benchWindow);
        FrameScene(benchWindow);
    }
}

// Seven copies of the sphere's mesh at the places of the frame's seven
// spheres, in vertex arrays of their own.
struct PlacedSpheres {
    GLuint vaos[7] = {};
    GLuint buffers[14] = {};
    int elements = 0;

    explicit PlacedSpheres(int mesh) {
        const GlGeomSphere sphere(mesh, mesh);
        const SphereCounts n = SphereCounts::For(mesh, mesh, true, false);
        std::vector<float> vertices(static_cast<size_t>(n.vertexFloats));
        std::vector<unsigned int> indices(static_cast<size_t>(n.indices));
        sphere.FillMeshBuffers(vertices.data(), indices.data(), 0, 3, -1, 6);
        elements = n.indices;
        glGenVertexArrays(7, vaos);
        glGenBuffers(14, buffers);
        for (int k = 0; k < 7; k++) {
            // Sphere 0 is the light's, scaled by 0.2 on the orbit; then the ring.
            const double a = k == 0 ? theScene.lightAngle : (k - 1) * 1.0471975511965976;
            const double r = k == 0 ? 5.0 : 2.5, scale = k == 0 ? 0.2 : 1.0;
            std::vector<float> placed = vertices;
            for (size_t v = 0; v < placed.size(); v += 6) {
                placed[v] = static_cast<float>(placed[v] * scale + r * std::cos(a));
                placed[v + 1] = static_cast<float>(placed[v + 1] * scale + r * std::sin(a));
                placed[v + 2] = static_cast<float>(placed[v + 2] * scale);
            }
            glBindVertexArray(vaos[k]);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[2 * k]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(placed.size() * 4), placed.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2 * k + 1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                         GL_STATIC_DRAW);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
            glEnableVertexAttribArray(1);
        }
        glBindVertexArray(0);
    }
    ~PlacedSpheres() {
        glDeleteVertexArrays(7, vaos);
        glDeleteBuffers(14, buffers);
    }
};

void BM_BaselineFrame(benchmark::State& state) {
    if (!SceneReady()) {
        state.SkipWithError("no OpenGL context or no scene");
        return;
    }
    const PlacedSpheres spheres(static_cast<int>(state.range(0)));
    // Every copy is drawn under the view matrix alone, set once.
    glUseProgram(theScene.currentProgram);
    theScene.viewMatrix.ToFloatArray(theScene.matEntries);
    glUniformMatrix4fv(theScene.modelviewLoc, 1, GL_FALSE, theScene.matEntries);
    glFinish();
    const GLfloat black[4] = {0, 0, 0, 0};
    const GLfloat depth = 1.0f;
    for (auto _ : state) {
        glClearBufferfv(GL_COLOR, 0, black);
        glClearBufferfv(GL_DEPTH, 0, &depth);
        glUseProgram(theScene.currentProgram);
        for (int k = 0; k < 7; k++) {
            glBindVertexArray(spheres.vaos[k]);
            glDrawElements(GL_TRIANGLES, spheres.elements, GL_UNSIGNED_INT, nullptr);
        }
        glBindVertexArray(0);
        glFinish();
    }
}

void BM_HostSideOfFrame(benchmark::State& state) {
    if (!SceneReady()) {
        state.SkipWithError("no OpenGL context or no scene");
        return;
    }
    const phModuleState& layout = phState();
    std::unique_ptr<unsigned char[]> image(new unsigned char[static_cast<size_t>(layout.phLightStride)]());
    double angle = 0.0;
    for (auto _ : state) {
        angle = AdvanceLightAngle(angle);
        double lx = 0, ly = 0;
        PlaceLight(angle, theScene.viewMatrix, &theScene.sceneLight, &lx, &ly);
        theScene.sceneLight.Encode(image.get(), layout.phLightStride, layout.phLightMemberOffsets);
        for (int k = 0; k < 7; k++) {
            MatrixR4 modelview = theScene.viewMatrix;
            modelview.MultTranslate(lx * k, ly, 0.0);
            if (k == 0) {
                modelview.MultScale(0.2);
            }
            modelview.ToFloatArray(theScene.matEntries);
            benchmark::DoNotOptimize(theScene.matEntries);
        }
        benchmark::DoNotOptimize(image.get());
    }
}

// A frame at mesh 16 with the window split in two states (the first
// argument: 0 off, 1 shading, 2 halfway, 3 localviewer), against BM_Frame's
// one state: the same pixels shaded, twice the draws, and the labels'
// lines. The second argument draws with the Phong program (the left side's
// with a comparison): a comparison of shading shades half the pixels with
// each program, so its measure is the mean of the two plain frames, from
// either side.
void BM_CompareFrame(benchmark::State& state) {
    if (!SceneReady()) {
        state.SkipWithError("no OpenGL context or no scene");
        return;
    }
    theScene.theSphere.Remesh(16, 16);
    theComparison.mode = static_cast<int>(state.range(0));
    theScene.useGouraud = state.range(1) == 0;
    UseSelectedProgram();
    RenderScene();
    glFinish();
    for (auto _ : state) {
        RenderScene();
        glFinish();
    }
    theComparison.mode = 0;
    theScene.useGouraud = true;
    UseSelectedProgram();
}

// The probe on the red sphere at mesh 16: its block made afresh (the ray,
// the equation, one pixel read back) each iteration when the argument is
// 1, as when it is placed; with 0 the frame of a probe left in place, its
// arrows drawn over the scene.
void BM_ProbeFrame(benchmark::State& state) {
    if (!SceneReady()) {
        state.SkipWithError("no OpenGL context or no scene");
        return;
    }
    theScene.theSphere.Remesh(16, 16);
    theLab.probe.on = true;
    theLab.probe.x = 536;
    theLab.probe.y = 280;
    const bool placing = state.range(0) == 1;
    const QuietStdout quiet;  // the blocks are printed
    RenderScene();
    ExplainAfterFrame(800, 600);
    glFinish();
    for (auto _ : state) {
        if (placing) {
            theLab.probe.x = theLab.probe.x == 536 ? 537 : 536;  // a new place: the block is made again
        }
        RenderScene();
        ExplainAfterFrame(800, 600);
        glFinish();
    }
    theLab.probe.on = false;
}

}  // namespace

BENCHMARK(BM_CompareFrame)
    ->ArgNames({"compare", "phong"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProbeFrame)->ArgName("placing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrame)->ArgName("panel")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineFrame)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostSideOfFrame)->Unit(benchmark::kNanosecond);
