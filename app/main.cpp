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

#include "app/Callbacks.h"
#include "app/CommandLine.h"
#include "lab/Explain.h"
#include "app/FramePacer.h"
#include "lab/Lab.h"
#include "app/LiveShaders.h"
#include "messages/Messages.h"
#include "lab/Panel.h"
#include "platform/ProgramStart.h"
#include "app/RedrawEvents.h"
#include "scene/Scene.h"
#include "lab/Screenshot.h"
#include "lab/Settings.h"
#include "app/Shell.h"
#include "app/Window.h"

static void ErrorCallback(int /*error*/, const char* description) {
    ReportMessage(description);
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
    theScene.shaderFile = options.shaderFile;
    theLab.beyondDemo = argc > 1;

    glfwSetErrorCallback(ErrorCallback);
    glfwInit();  // a failure is reported through ErrorCallback and ends in the next step
    KeepWindowSystemLibraries();

    GLFWwindow* window = CreateMainWindow(GlfwWindowSystem(), options.width, options.height);
    if (window == nullptr) {
        ReportOutput("Failed to create GLFW window!\n");
        glfwTerminate();
        return -1;
    }
    glfwMakeContextCurrent(window);
    if (!InitializeGlew()) {
        ReportOutput("Failed to initialize GLEW!.\n");
        glfwTerminate();
        return -1;
    }
    {
        // What the start-up reports, for the panel's line about the shaders.
        MessageCollector startup;
        StartProgram(window);
        NoteShaderBuild(theScene.programGouraud != 0 && theScene.programPhong != 0, startup);
    }
    WatchForRedraws(window);
    for (const Assignment& assignment : options.assignments) {
        ChangeSetting(*assignment.setting, assignment.value);
    }
    if (options.panel) {
        TogglePanel(window);
        FrameScene(window);
    }
    StartLiveShaders(options.shaderFile);

    // Each pass reads the watch and handles the events; a frame is drawn
    // only when FramePacer says so, at most one a period.
    FramePacer pacer;
    while (!glfwWindowShouldClose(window)) {
        pacer.Change(TakeRedrawRequest());
        if (ServiceLiveShaders()) {
            pacer.Change(1);
        }
        if (pacer.DrawNow(SteadySeconds(), theScene.runAnimation)) {
            RenderScene();
            int width = 0, height = 0;
            FramedSize(&width, &height);
            if (theScene.probeOn) {
                ExplainAfterFrame(width, height);
            }
            TakeRequestedScreenshot();
            DrawPanel(window, width, height);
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
    glfwTerminate();
    ForgetSceneObjects();
    return 0;
}
