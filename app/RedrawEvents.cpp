#include "app/RedrawEvents.h"

#include <GLFW/glfw3.h>

#include "app/PointerGestures.h"
#include "lab/Lab.h"
#include "lab/Panel.h"

namespace {

// ImGui learns of a click over two frames (the button down, then up), acts
// on it while drawing the second, and the scene shows the change in the
// third; a header that opens resizes the panel a frame later. A few frames
// more cost nothing worth saving.
const int kPanelInputFrames = 6;

// What the events since the loop last asked want, and the callbacks each
// one passes its event on to.
struct RedrawWatch {
    int frames = 0;
    GLFWkeyfun key = nullptr;
    GLFWcharfun character = nullptr;
    GLFWmousebuttonfun button = nullptr;
    GLFWcursorposfun cursor = nullptr;
    GLFWcursorenterfun enter = nullptr;
    GLFWscrollfun scroll = nullptr;
    GLFWwindowfocusfun focus = nullptr;
    GLFWframebuffersizefun framebuffer = nullptr;
    GLFWwindowsizefun size = nullptr;
    GLFWwindowrefreshfun refresh = nullptr;
};

RedrawWatch watch;

void Ask(int frames) {
    if (frames > watch.frames) {
        watch.frames = frames;
    }
}

// Asked after the event is passed on: F1 may just have shown the panel.
void SceneOrPanel() {
    if (PanelShown()) {
        NotePanelInput();
    }
    Ask(PanelShown() ? kPanelInputFrames : 1);
}
void PanelOnly() {
    if (PanelShown()) {
        NotePanelInput();
    }
    Ask(PanelShown() ? kPanelInputFrames : 0);
}
// The pointer's events: the panel's, and a frame when a gesture moved the
// orbit camera.
void Pointer() {
    PanelOnly();
    if (TakeGestureRedraw()) {
        Ask(1);
    }
}

// Passes an event on to the callback installed before, if any.
template <typename... Args>
void PassOn(void (*next)(GLFWwindow*, Args...), GLFWwindow* window, Args... args) {
    if (next != nullptr) {
        next(window, args...);
    }
}

void OnKey(GLFWwindow* w, int key, int code, int action, int mods) { PassOn(watch.key, w, key, code, action, mods); SceneOrPanel(); }
void OnChar(GLFWwindow* w, unsigned int c) { PassOn(watch.character, w, c); PanelOnly(); }
void OnButton(GLFWwindow* w, int button, int action, int mods) { PassOn(watch.button, w, button, action, mods); Pointer(); }
void OnCursor(GLFWwindow* w, double x, double y) { PassOn(watch.cursor, w, x, y); Pointer(); }
void OnEnter(GLFWwindow* w, int entered) { PassOn(watch.enter, w, entered); PanelOnly(); }
void OnScroll(GLFWwindow* w, double dx, double dy) { PassOn(watch.scroll, w, dx, dy); Pointer(); }
void OnFocus(GLFWwindow* w, int focused) { PassOn(watch.focus, w, focused); SceneOrPanel(); }
void OnFramebuffer(GLFWwindow* w, int width, int height) { PassOn(watch.framebuffer, w, width, height); SceneOrPanel(); }
void OnSize(GLFWwindow* w, int width, int height) { PassOn(watch.size, w, width, height); SceneOrPanel(); }
// An expose: the window was uncovered or mapped, and what it showed is gone.
void OnRefresh(GLFWwindow* w) { PassOn(watch.refresh, w); SceneOrPanel(); }

}  // namespace

void WatchForRedraws(GLFWwindow* window) {
    watch.key = glfwSetKeyCallback(window, OnKey);
    watch.character = glfwSetCharCallback(window, OnChar);
    watch.button = glfwSetMouseButtonCallback(window, OnButton);
    watch.cursor = glfwSetCursorPosCallback(window, OnCursor);
    watch.enter = glfwSetCursorEnterCallback(window, OnEnter);
    watch.scroll = glfwSetScrollCallback(window, OnScroll);
    watch.focus = glfwSetWindowFocusCallback(window, OnFocus);
    watch.framebuffer = glfwSetFramebufferSizeCallback(window, OnFramebuffer);
    watch.size = glfwSetWindowSizeCallback(window, OnSize);
    watch.refresh = glfwSetWindowRefreshCallback(window, OnRefresh);
}

int TakeRedrawRequest() {
    if (theLab.screenshotRequested) {
        Ask(1);  // taken from the next frame, as drawn
    }
    if (PanelWantsKeyboard()) {
        Ask(kPanelInputFrames);  // a field being edited, its cursor blinking
    }
    const int frames = watch.frames;
    watch.frames = 0;
    return frames;
}
