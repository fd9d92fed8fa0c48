#include "app/Start.h"

#include "gl/GlApi.h"
#include <GLFW/glfw3.h>

#include "app/Callbacks.h"
#include "app/LiveShaders.h"
#include "app/RedrawEvents.h"
#include "app/Shell.h"
#include "app/Window.h"
#include "lab/Panel.h"
#include "lab/Presets.h"
#include "lab/Settings.h"
#include "messages/Messages.h"
#include "platform/ProgramStart.h"
#include "scene/Scene.h"

StartResult StartDesktop(const StartOptions& options, const DesktopStart& how, GLFWwindow** window) {
    theScene.shaderFile = options.shaderFile;
    glfwSetErrorCallback(how.errorCallback);
    glfwInit();  // a failure is reported through the error callback and ends in the next step
    KeepWindowSystemLibraries();
    if (how.hidden) {
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    }
    *window = CreateMainWindow(GlfwWindowSystem(), options.width, options.height);
    if (*window == nullptr) {
        glfwTerminate();
        return StartResult::kNoWindow;
    }
    glfwMakeContextCurrent(*window);
    if (!InitializeGlew()) {
        glfwTerminate();
        return StartResult::kNoGlew;
    }
    {
        // What the start-up reports, for the panel's line about the shaders.
        MessageCollector startup;
        StartProgram(*window, how.report);
        NoteShaderBuild(theScene.programGouraud != 0 && theScene.programPhong != 0, startup);
    }
    WatchForRedraws(*window);
    for (const Assignment& assignment : options.assignments) {
        ChangeSetting(*assignment.setting, assignment.value);
    }
    if (options.preset != nullptr) {
        // The lesson says what to look at, after the key guide.
        ChooseLesson(options.preset);
        ReportOutput(LessonLine(*options.preset));
    }
    if (options.panel) {
        TogglePanel(*window);
        FrameScene(*window);
    }
    return StartResult::kStarted;
}
