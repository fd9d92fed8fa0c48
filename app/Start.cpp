#include "app/Start.h"

#include "gl/GlApi.h"
#include <GLFW/glfw3.h>

#include <string>

#include "app/Callbacks.h"
#include "app/LiveShaders.h"
#include "app/PointerGestures.h"
#include "app/RedrawEvents.h"
#include "app/Shell.h"
#include "app/Window.h"
#include "lab/Panel.h"
#include "lab/Presets.h"
#include "lab/Settings.h"
#include "messages/Messages.h"
#include "platform/ProgramStart.h"
#include "scene/Scene.h"

namespace {

// After a start whose file had errors, what draws: without a program the
// sphere's own coordinates reach the window, a white ellipse.
std::string StartedWithErrors() {
    const SceneState& s = theScene;
    const bool gouraud = s.programGouraud != 0, phong = s.programPhong != 0;
    const std::string what = gouraud && phong ? "with both programs built from what of it was read"
                             : gouraud        ? "with the Gouraud program only; the Phong program did not build"
                             : phong          ? "with the Phong program only; the Gouraud program did not build"
                                              : "but without shaders until a good file is saved there";
    return "Orvanel: " + s.shaderFile + " has errors; still drawing, " + what + ".\n";
}

// Whether the window is to follow the monitor's content scale: as the last
// of the run's settings naming window.scale says, else as it starts.
bool FollowsDisplay(const StartOptions& options) {
    const Setting* scale = FindSetting("window.scale");
    SettingValue value = StartValue(*scale);
    for (const Assignment& assignment : options.assignments) {
        if (assignment.setting == scale) {
            value = assignment.value;
        }
    }
    return value.v[0] != 0.0;
}

}  // namespace

StartResult StartDesktop(const StartOptions& options, const DesktopStart& how, GLFWwindow** window) {
    theScene.shaderFile = options.shaderFile;
    glfwSetErrorCallback(how.errorCallback);
    glfwInit();  // a failure is reported through the error callback and ends in the next step
    KeepWindowSystemLibraries();
    if (how.hidden) {
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    }
    // GLFW multiplies the size by the content scale of the monitor the
    // window opens on. Only when asked: the plain start sets no hint.
    if (FollowsDisplay(options)) {
        glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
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
        PrintFileLines(how.placeErrors);
        StartProgram(*window, how.report);
        // A file whose blocks were not all read may still build both programs.
        const bool built =
            theScene.programGouraud != 0 && theScene.programPhong != 0 && startup.FileLines().empty();
        if (!built && how.placeErrors) {
            ReportMessage(StartedWithErrors());
        }
        NoteShaderBuild(built, startup);
    }
    WatchPointerGestures(*window);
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
