// orvanel-snapshot: draws Orvanel's scene with the program's own code into an
// invisible window and writes the last frame as a PNG. A key script is
// applied between frames, as if the keys were typed then:
//
//   orvanel-snapshot --keys 20:R,25:P,30:S --frames 40 --size 800x600 --out shot.png
//
// "20:R" presses R just before frame 20 is drawn; --set NAME=VALUE changes a
// setting of the lighting lab before the first frame, and --panel draws the
// lab's panel over the scene (in as many frames more as it takes to show).
// Like the program, it reads
// DurEdodu.glsl from the working directory, or the file --shader names, and
// reads its options with the program's own reader (CommandLine.h), starts
// as the program does (Start.h) and draws the program's frame (Shell.h). Exit
// status 0 when the PNG was written, 1 on a usage error, 2 when the window
// or the file failed.
#include "gl/GlApi.h"
#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>

#include "app/Callbacks.h"
#include "app/CommandLine.h"
#include "app/Shell.h"
#include "app/Start.h"
#include "lab/Bindings.h"
#include "lab/Panel.h"
#include "lab/PanelLayer.h"
#include "lab/Png.h"
#include "lab/Screenshot.h"
#include "messages/Messages.h"
#include "platform/ProgramStart.h"
#include "scene/Scene.h"

namespace {

void ErrorCallback(int /*error*/, const char* description) {
    ReportMessage(std::string(description) + "\n");
}

// ImGui builds its font in the first frame it is shown and lays a new
// window out over a frame before it draws it: the panel shows only from a
// later frame than the one that showed it. The last frame is drawn again,
// the light held where it stands, until the panel is in it.
void SettlePanel(GLFWwindow* window) {
    const int kMostFrames = 8;
    const bool moving = theScene.runAnimation;
    theScene.runAnimation = false;
    for (int frame = 0; frame < kMostFrames && !PanelLayerHoldsPanel(); frame++) {
        glfwSwapBuffers(window);
        DrawFrame(window);
    }
    theScene.runAnimation = moving;
    if (!PanelLayerHoldsPanel()) {
        ReportMessage("orvanel-snapshot: the panel is not in the picture: its layer failed (see above), or "
                      "ImGui drew nothing in " + std::to_string(kMostFrames) + " more frames\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    SetUpStandardStreams();
    Utf8Argv utf8(argc, argv);
    argc = utf8.Count();
    argv = utf8.Values();

    SnapshotCommandLine options;
    std::string error;
    if (!ParseSnapshotCommandLine(argc, argv, &options, &error)) {
        ReportMessage("orvanel-snapshot: " + error + "\n" + SnapshotUsageText());
        return 1;
    }
    if (options.help) {
        ReportOutput(SnapshotHelpText());
        return 0;
    }
    // The program's start in a window never shown, without the report:
    // the tool's one output is its picture.
    DesktopStart how;
    how.hidden = true;
    how.report = false;
    how.errorCallback = ErrorCallback;
    GLFWwindow* window = nullptr;
    switch (StartDesktop(options, how, &window)) {
        case StartResult::kNoWindow: return 2;
        case StartResult::kNoGlew: ReportMessage("orvanel-snapshot: GLEW could not be initialised.\n"); return 2;
        case StartResult::kStarted: break;
    }

    for (int frame = 1; frame <= options.frames; frame++) {
        for (const KeyPress& press : options.keys) {
            const KeyBinding* binding = FindKeyBinding(press.key);
            if (press.frame == frame && binding != nullptr) {
                PressKeyBinding(window, *binding);
            }
        }
        DrawFrame(window);
        if (frame < options.frames) {
            glfwSwapBuffers(window);
        }
    }
    if (PanelShown()) {
        SettlePanel(window);
    }
    const RgbImage image = ReadBackBuffer(0, 0, options.width, options.height);
    DestroyPanel();
    TeardownScene();
    glfwTerminate();
    if (!WritePng(options.out, image)) {
        return 2;
    }
    if (options.out == SnapshotCommandLine().out) {
        ReportOutput("orvanel-snapshot: wrote " + options.out + " in the working directory (--out names another)\n");
    }
    return 0;
}
