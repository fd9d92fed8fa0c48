// Orvanel: Phong lighting with programmable shaders.
//
// main opens the one 800 x 600 window with its OpenGL context, loads the
// OpenGL entry points, prints what it runs on and the key guide, sets the
// fixed OpenGL state, builds the scene and then draws frames until the window
// is closed or Escape is pressed. Without arguments it is the plain demo; the
// options (CommandLine.h) choose the shader file and the window's size and
// start it with settings of the lighting lab changed. While it runs, the
// shader file is watched and reloaded when it changes (LiveShaders.h).
#include "gl/GlApi.h"
#include <GLFW/glfw3.h>

#include <string>

#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "app/LiveModel.h"
#include "app/LiveShaders.h"
#include "app/RedrawEvents.h"
#include "app/Shell.h"
#include "app/Start.h"
#include "lab/Lab.h"
#include "lab/Panel.h"
#include "lab/Screenshot.h"
#include "messages/Messages.h"
#include "platform/ProgramStart.h"
#include "scene/Scene.h"

// GLFW's last description, which names what a failed start lacked.
static std::string lastGlfwError;

static void ErrorCallback(int /*error*/, const char* description) {
    ReportMessage(description);
    lastGlfwError = description;
}

// A failed start: its line on standard output, and for a user who sees no
// console (ShowStartFailure) a message box that says what is missing.
static int StartFailed(const std::string& line, const std::string& missing) {
    ReportOutput(line);
    std::string text = missing;
    if (!lastGlfwError.empty()) {
        text += "\n\nGLFW: " + lastGlfwError;
    }
    ShowStartFailure(text + "\n\n" + line);
    return -1;
}

// --help, --version, --list-settings and --list-presets: printed without a window.
static int PrintAndExit(CommandLine::Action action) {
    const std::string text = action == CommandLine::Action::kHelp           ? UsageText()
                             : action == CommandLine::Action::kVersion      ? VersionText()
                             : action == CommandLine::Action::kListSettings ? SettingsListText()
                                                                            : PresetsListText();
    ReportOutput(text);
    return 0;
}

int main(int argc, char** argv) {
    SetUpStandardStreams();
    Utf8Argv utf8(argc, argv);
    argc = utf8.Count();
    argv = utf8.Values();

    CommandLine options;
    std::string error;
    if (!ParseCommandLine(argc, argv, &options, &error)) {
        ReportMessage("Orvanel: " + error + "\nTry 'Orvanel --help'.\n");
        return 2;
    }
    if (options.action != CommandLine::Action::kRun) {
        return PrintAndExit(options.action);
    }
    EnterProgramFolder(options.shaderFile);
    theLab.beyondDemo = argc > 1;

    DesktopStart how;
    how.errorCallback = ErrorCallback;
    how.placeErrors = theLab.beyondDemo;
    GLFWwindow* window = nullptr;
    switch (StartDesktop(options, how, &window)) {
        case StartResult::kNoWindow:
            return StartFailed("Failed to create GLFW window!\n",
                               "Orvanel could not open its window: it needs OpenGL 3.3 or later, which the "
                               "graphics driver does not offer here (or there is no display to open it on).");
        case StartResult::kNoGlew:
            return StartFailed("Failed to initialize GLEW!.\n",
                               "Orvanel could not load the OpenGL functions it needs: GLEW could not be "
                               "initialised for the OpenGL context the driver gave.");
        case StartResult::kStarted: break;
    }
    StartLiveShaders(options.shaderFile);

    // Each pass reads the watch and handles the events; a frame is drawn
    // only when FramePacer says so, at most one a period.
    FramePacer pacer;
    while (!glfwWindowShouldClose(window)) {
        pacer.Change(TakeRedrawRequest());
        const bool shadersServiced = ServiceLiveShaders();
        if (ServiceLiveModel() || shadersServiced) {
            pacer.Change(1);
        }
        if (pacer.DrawNow(SteadySeconds(), theScene.runAnimation)) {
            DrawFrame(window, TakeRequestedScreenshot);
            glfwSwapBuffers(window);
        }
        glfwWaitEventsTimeout(pacer.WaitTimeout(SteadySeconds()));
    }

    // What the lab made, and then the scene, go while the context is
    // still current.
    DestroyPanel();
    if (theLab.beyondDemo) {
        TeardownScene();
    }
    StopLiveShaders();
    StopLiveModel();
    glfwTerminate();
    ForgetSceneObjects();
    return 0;
}
