/*
 * Brings a window with a current OpenGL context to its first picture, then draws each frame.
 * InitializeGlew has to succeed first, since the other steps call OpenGL through the entry points
 * it loads. StartProgram then prints the report, installs the callbacks, sets the fixed state and
 * builds the scene, and DrawFrame can run after that. Scene, probe and panel state lives in
 * globals such as theScene and theLab, so little is passed between the steps.
 */
#include "app/Shell.h"

#include "gl/GlApi.h"
#include <GLFW/glfw3.h>

#include <string>

#include "app/Callbacks.h"
#include "gl/Wireframe.h"
#include "lab/Explain.h"
#include "lab/Lab.h"
#include "lab/Panel.h"
#include "messages/Messages.h"
#include "scene/Scene.h"

// GLEW must look every entry point up on a core context, and its start-up
// leaves a GL_INVALID_ENUM there; that error is GLEW's, not ours.
bool InitializeGlew() {
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        return false;
    }
    // The condition does the work: each glGetError call takes one pending error off. The limit of
    // 8 keeps start-up from hanging on a context that reports an error at every call.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; i++) {
    }
    return true;
}

void SetFixedGlState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    SetWireframe(theScene.wireframeMode);
    glEnable(GL_CULL_FACE);
}

bool ReloadShadersOrKeep() {
    if (!ReloadShaders()) {
        ReportMessage("Orvanel: " + theScene.shaderFile + " has errors; still drawing with the shaders loaded before.\n");
        return false;
    }
    return true;
}

void StartScene(GLFWwindow* window) {
    SetupScene();
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    // GLFW calls the callback only when the size changes later, so the first size is handed over
    // here.
    FramebufferSizeCallback(window, width, height);
}

namespace {

// A string of OpenGL's or GLEW's as printf's "%s" shows it.
std::string Text(const GLubyte* text) {
    // glGetString returns null on an error, and a std::string must not be built from a null
    // pointer.
    return text == nullptr ? "(null)" : reinterpret_cast<const char*>(text);
}

}  // namespace

void PrintReport() {
    ReportOutput("Renderer: " + Text(glGetString(GL_RENDERER)) + "\n");
    ReportOutput("OpenGL version supported " + Text(glGetString(GL_VERSION)) + "\n");
    ReportOutput("Supported GLSL version is " + Text(glGetString(GL_SHADING_LANGUAGE_VERSION)) + ".\n");
    ReportOutput("Using GLEW version " + Text(glewGetString(GLEW_VERSION)) + ".\n");
    ReportOutput("------------------------------\n");
}

void PrintKeyGuide() {
    ReportOutput("Press ESCAPE or 'X' or 'x' to exit.\n");
    ReportOutput("Press 'P' key (Phong) to toggle using Phong shading and Gouraud shading.\n");
    ReportOutput("Press 'E' key (Emissive) to toggle rendering Emissive light.\n");
    ReportOutput("Press 'A' key (Ambient) to toggle rendering Ambient light.\n");
    ReportOutput("Press 'D' key (Diffuse) to toggle rendering Diffuse light.\n");
    ReportOutput("Press 'S' key (Specular) to toggle rendering Specular light.\n");
    ReportOutput("Press 'L' key (Light) to using directional light or positional light.\n");
    ReportOutput("Press 'V' key (Viewer) to toggle using a local viewer.\n");
    ReportOutput("Press 'W' key (Wireframe) to toggle wireframe mode.\n");
    ReportOutput("Press 'M' key (Mesh) to cycle thru sphere resolution of 8x8 or 16x16 or 32x32.\n");
    ReportOutput("Press 'R' key (Run) to pause and restart the animation of the light.\n");
}

void StartProgram(GLFWwindow* window, bool report) {
    if (report) {
        PrintReport();
        PrintKeyGuide();
        FlushOutput();  // a pipe holds them in its buffer until exit otherwise
    }

    // These go in before WatchForRedraws, which keeps the callbacks it finds and passes events on
    // to them; set afterwards, they would replace its own.
    glfwSetFramebufferSizeCallback(window, FramebufferSizeCallback);
    glfwSetKeyCallback(window, KeyCallback);

    SetFixedGlState();
    StartScene(window);
}

void DrawFrame(GLFWwindow* window, void (*sceneDrawn)()) {
    RenderScene();
    int width = 0, height = 0;
    FramedSize(&width, &height);
    if (theLab.probe.on) {
        ExplainAfterFrame(width, height);
    }
    if (sceneDrawn != nullptr) {
        sceneDrawn();
    }
    DrawPanel(window, width, height);
}
