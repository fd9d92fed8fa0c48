// Orvanel: Phong lighting with programmable shaders.
//
// main opens the one 800 x 600 window with its OpenGL context, loads the
// OpenGL entry points, prints what it runs on and the key guide, sets the
// fixed OpenGL state, builds the scene and then draws frames until the window
// is closed or Escape is pressed. Without arguments it is the plain demo; the
// options (CommandLine.h) choose the shader file and the window's size and
// start it with settings of the lighting lab changed. While it runs, the
// shader file is watched and reloaded when it changes (LiveShaders.h).
#include "GlApi.h"
#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>

#include "Callbacks.h"
#include "CommandLine.h"
#include "GlContext.h"
#include "LiveShaders.h"
#include "Panel.h"
#include "Scene.h"
#include "Screenshot.h"
#include "Settings.h"
#include "Shell.h"
#include "Window.h"

static void ErrorCallback(int /*error*/, const char* description) {
    std::fputs(description, stderr);
}

static void PrintReport() {
    std::printf("Renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("OpenGL version supported %s\n",
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    std::printf("Supported GLSL version is %s.\n",
                reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)));
    std::printf("Using GLEW version %s.\n",
                reinterpret_cast<const char*>(glewGetString(GLEW_VERSION)));
    std::printf("------------------------------\n");
}

static void PrintKeyGuide() {
    std::printf("Press ESCAPE or 'X' or 'x' to exit.\n");
    std::printf("Press 'P' key (Phong) to toggle using Phong shading and Gouraud shading.\n");
    std::printf("Press 'E' key (Emissive) to toggle rendering Emissive light.\n");
    std::printf("Press 'A' key (Ambient) to toggle rendering Ambient light.\n");
    std::printf("Press 'D' key (Diffuse) to toggle rendering Diffuse light.\n");
    std::printf("Press 'S' key (Specular) to toggle rendering Specular light.\n");
    std::printf("Press 'L' key (Light) to using directional light or positional light.\n");
    std::printf("Press 'V' key (Viewer) to toggle using a local viewer.\n");
    std::printf("Press 'W' key (Wireframe) to toggle wireframe mode.\n");
    std::printf("Press 'M' key (Mesh) to cycle thru sphere resolution of 8x8 or 16x16 or 32x32.\n");
    std::printf("Press 'R' key (Run) to pause and restart the animation of the light.\n");
}

// --help, --version and --list-settings: printed without a window.
static int PrintAndExit(CommandLine::Action action) {
    const std::string text = action == CommandLine::Action::kHelp      ? UsageText()
                             : action == CommandLine::Action::kVersion ? VersionText()
                                                                       : SettingsListText();
    std::fputs(text.c_str(), stdout);
    return 0;
}

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!ParseCommandLine(argc, argv, &options, &error)) {
        std::fprintf(stderr, "Orvanel: %s\nTry 'Orvanel --help'.\n", error.c_str());
        return 2;
    }
    if (options.action != CommandLine::Action::kRun) {
        return PrintAndExit(options.action);
    }
    theScene.shaderFile = options.shaderFile;

    glfwSetErrorCallback(ErrorCallback);
    glfwInit();  // a failure is reported through ErrorCallback and ends in the next step

    GLFWwindow* window = CreateMainWindow(GlfwWindowSystem(), options.width, options.height);
    if (window == nullptr) {
        std::printf("Failed to create GLFW window!\n");
        glfwTerminate();
        return -1;
    }
    glfwMakeContextCurrent(window);
    if (!InitializeGlew()) {
        std::printf("Failed to initialize GLEW!.\n");
        glfwTerminate();
        return -1;
    }
    SetGlContextLive(true);

    PrintReport();
    PrintKeyGuide();

    glfwSetFramebufferSizeCallback(window, FramebufferSizeCallback);
    glfwSetKeyCallback(window, KeyCallback);

    SetFixedGlState();
    StartScene(window);
    for (const std::string& assignment : options.assignments) {
        ApplyAssignment(assignment, &error);  // checked with the command line
    }
    if (options.panel) {
        TogglePanel(window);
    }
    StartLiveShaders(options.shaderFile);

    while (!glfwWindowShouldClose(window)) {
        ServiceLiveShaders();
        RenderScene();
        TakeRequestedScreenshot();
        DrawPanel(window);
        glfwSwapBuffers(window);
        glfwWaitEventsTimeout(0.016666666666666666);
    }

    DestroyPanel();
    // The scene's objects end with the context; its sphere must not try.
    SetGlContextLive(false);
    glfwTerminate();
    return 0;
}
