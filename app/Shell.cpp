#include "app/Shell.h"

#include "gl/GlApi.h"
#include <GLFW/glfw3.h>

#include <cstdio>

#include "app/Callbacks.h"
#include "gl/Messages.h"
#include "scene/Scene.h"
#include "gl/Wireframe.h"

// GLEW must look every entry point up on a core context, and its start-up
// leaves a GL_INVALID_ENUM there; that error is GLEW's, not ours.
bool InitializeGlew() {
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        return false;
    }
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
    FramebufferSizeCallback(window, width, height);
}

void PrintReport() {
    std::printf("Renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("OpenGL version supported %s\n",
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    std::printf("Supported GLSL version is %s.\n",
                reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)));
    std::printf("Using GLEW version %s.\n",
                reinterpret_cast<const char*>(glewGetString(GLEW_VERSION)));
    std::printf("------------------------------\n");
}

void PrintKeyGuide() {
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

void StartProgram(GLFWwindow* window) {
    PrintReport();
    PrintKeyGuide();
    std::fflush(stdout);  // a pipe holds them in its buffer until exit otherwise

    glfwSetFramebufferSizeCallback(window, FramebufferSizeCallback);
    glfwSetKeyCallback(window, KeyCallback);

    SetFixedGlState();
    StartScene(window);
}
