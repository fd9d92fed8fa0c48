// Orvanel in the browser: the same scene, shader file and settings model as
// the desktop program, drawn into the page's canvas with WebGL 2.
//
// main opens the canvas's context through emscripten's GLFW, prints the
// start-up report and the key guide (on the console and the page), sets the
// fixed state, builds the scene (with the program the first frame draws;
// the other follows in the second) and hands the frame to the browser's loop;
// the page hears when it starts, when the first frame is drawn and when it
// stops, and when no context could be opened.
// Escape stops the loop; the page says so, and can start the program again
// in the same context. F5 and F12 are the page's to carry out, since the
// shader file's text is its editor's and a picture is saved as a download:
// the frame tells the page when either is asked for. With the probe on, the
// frame explains it as the desktop's loop does, after the scene and before a
// picture is taken. What the page's scripts call is in web/PageExports.cpp.
#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <emscripten.h>

#include "app/Shell.h"
#include "lab/Lab.h"
#include "lab/RunShape.h"
#include "messages/Messages.h"
#include "scene/Scene.h"
#include "web/PageLoop.h"

// What the page hears from the program, by the name of the page's hook
// (Module.orvanelStarted for "Started"), if it has one: the loop's start,
// first frame and end ("Started", "FirstFrame", "Stopped"); no WebGL 2
// context for the canvas ("NoContext"); F5, for the page to apply its
// editor's text, which is the shader file's ("Reload"); and F12, just after
// the scene is drawn, while the canvas still holds the frame, for the page
// to take its pixels before the browser shows and clears it ("SavePicture").
EM_JS(void, TellPage, (const char* event), {
    const hook = Module['orvanel' + UTF8ToString(event)];
    if (hook) hook();
});

namespace {

GLFWwindow* window = nullptr;
bool drawnOnce = false;
bool stopped = false;  // by Escape, until the page starts the program again

// F12's picture is the page's to take, from the canvas as the scene left it.
void AskPageToSavePicture() {
    if (theLab.screenshotRequested) {
        theLab.screenshotRequested = false;
        TellPage("SavePicture");
    }
}

void Frame() {
    if (glfwWindowShouldClose(window)) {
        emscripten_cancel_main_loop();
        TeardownScene();
        stopped = true;
        TellPage("Stopped");
        return;
    }
    // The program the first frame did not need, built in the frame after it
    // (a switch to it before then builds it at once).
    if (drawnOnce) {
        BuildWaitingProgram();
    }
    if (theLab.reloadRequested) {
        theLab.reloadRequested = false;
        TellPage("Reload");
    }
    DrawFrame(window, AskPageToSavePicture);
    if (!drawnOnce) {
        drawnOnce = true;
        TellPage("FirstFrame");
    }
}

}  // namespace

int main() {
    if (!glfwInit()) {
        ReportOutput("Failed to create GLFW window!\n");
        return -1;
    }
    window = glfwCreateWindow(kStartWindowWidth, kStartWindowHeight, "Orvanel", nullptr, nullptr);
    if (window == nullptr) {
        ReportOutput("Failed to create GLFW window!\n");
        TellPage("NoContext");
        return -1;
    }
    glfwMakeContextCurrent(window);
    if (!InitializeGlew()) {
        ReportOutput("Failed to initialize GLEW!.\n");
        return -1;
    }
    // The first frame sooner: the scene starts with the one program it draws.
    theProgramStart.startWithSelectedProgram = true;
    StartProgram(window);
    TellPage("Started");
    // The first frame at once, in the task that built the scene: the
    // browser's next animation frame can be most of a display period away.
    // The loop draws the ones after it.
    Frame();
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

GLFWwindow* PageWindow() { return window; }

void StartAgain() {
    if (!stopped) {
        return;
    }
    stopped = false;
    drawnOnce = false;
    glfwSetWindowShouldClose(window, 0);
    theLab = LabState{};
    // The fixed state after the scene: its wireframe follows the start values.
    StartScene(window);
    SetFixedGlState();
    emscripten_set_main_loop(Frame, 0, 0);
}
