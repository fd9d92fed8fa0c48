#include "app/PointerGestures.h"

#include <GLFW/glfw3.h>

#include <cmath>

#include "lab/Explain.h"
#include "lab/Panel.h"
#include "lab/Settings.h"
#include "scene/Scene.h"

namespace {

// Degrees of turn for each pixel of drag: across the 800 pixels of the
// start's window, a drag turns the ring some way past a full half turn.
const double kDegreesPerPixel = 0.4;
// Each wheel step brings the eye a tenth nearer.
const double kDollyPerStep = 0.9;
// Two clicks this close in time and place are a double-click.
const double kDoubleClickSeconds = 0.5;
const double kDoubleClickSlop = 6.0;
// A press this near a comparison's divider is the divider's, as the panel
// takes it.
const double kDividerReach = 4.0;

enum class Drag { kNone, kTurn, kPan };

// The one gesture in progress and the last click, program-wide.
struct GestureState {
    bool down = false;
    Drag drag = Drag::kNone;
    bool moved = false;  // past the slop: a drag, not a click
    double fromX = 0.0, fromY = 0.0;
    Camera from;  // the camera as the press found it
    double spread = 1.0;  // two fingers' spread, as a ratio of theirs at the press
    bool clicked = false;
    double clickX = 0.0, clickY = 0.0, clickSeconds = 0.0;
    bool redraw = false;
};

GestureState gestures;

bool Orbiting() { return theScene.camera.kind == CameraKind::kOrbit; }

// Whether the pointer is over the scene, not the panel or the divider.
bool OnScene(const PointerAt& at) {
    const int side = PanelSidebarWidth(at.width);
    if (at.x < side || at.x >= at.width || at.y < 0.0 || at.y >= at.height) {
        return false;
    }
    if (Comparing(theComparison)) {
        const int split = DividerColumn(theComparison, side, at.width - side, at.height);
        if (theComparison.dividerHeld || std::fabs(at.x - split) <= kDividerReach) {
            return false;
        }
    }
    return true;
}

void ChangeNumber(const char* name, double x) {
    const Setting* setting = FindSetting(name);
    if (setting != nullptr && x != CurrentValue(*setting).v[0]) {
        SettingValue value;
        value.v[0] = x;
        ChangeSetting(*setting, value);
        gestures.redraw = true;
    }
}

// The camera's new place through the settings, only what moved.
void MoveCamera(const Camera& to) {
    ChangeNumber("camera.yaw", to.yaw);
    ChangeNumber("camera.pitch", to.pitch);
    ChangeNumber("camera.distance", to.distance);
    const Setting* target = FindSetting("camera.target");
    const Camera& now = theScene.camera;
    if (target != nullptr &&
        (to.target.x != now.target.x || to.target.y != now.target.y || to.target.z != now.target.z)) {
        SettingValue value;
        value.v[0] = to.target.x;
        value.v[1] = to.target.y;
        value.v[2] = to.target.z;
        ChangeSetting(*target, value);
        gestures.redraw = true;
    }
}

// Back to where the orbit starts; its kind, lens and projection stay.
void ReturnToStart() {
    Camera start = theScene.camera;
    const Camera fresh;
    start.yaw = fresh.yaw;
    start.pitch = fresh.pitch;
    start.distance = fresh.distance;
    start.target = fresh.target;
    MoveCamera(start);
}

// The camera panned so that the scene follows a pointer that moved by dx,
// dy pixels.
Camera Panned(const Camera& from, double dx, double dy, const PointerAt& at) {
    const int side = PanelSidebarWidth(at.width);
    const double unit = CameraUnitsPerPixel(from, at.width - side, at.height);
    return PannedCamera(from, -dx * unit, dy * unit);
}

void Click(const PointerAt& at) {
    const bool twice = gestures.clicked && at.seconds - gestures.clickSeconds <= kDoubleClickSeconds &&
                       std::hypot(at.x - gestures.clickX, at.y - gestures.clickY) <= kDoubleClickSlop;
    if (twice) {
        gestures.clicked = false;
        ReturnToStart();
        return;
    }
    if (PanelShown()) {
        PlaceProbeOnScene(static_cast<int>(at.x), static_cast<int>(at.y), PanelSidebarWidth(at.width), at.width,
                          at.height);
    }
    gestures.clicked = true;
    gestures.clickX = at.x;
    gestures.clickY = at.y;
    gestures.clickSeconds = at.seconds;
}

}  // namespace

void GesturePress(PointerButton button, bool shift, const PointerAt& at) {
    if (gestures.down || button == PointerButton::kOther || !Orbiting() || !OnScene(at)) {
        return;
    }
    gestures.down = true;
    gestures.moved = false;
    gestures.drag = button == PointerButton::kRight || shift ? Drag::kPan : Drag::kTurn;
    gestures.fromX = at.x;
    gestures.fromY = at.y;
    gestures.from = theScene.camera;
    gestures.spread = 1.0;
}

void GestureMove(const PointerAt& at) {
    if (!gestures.down) {
        return;
    }
    const double dx = at.x - gestures.fromX, dy = at.y - gestures.fromY;
    if (!gestures.moved && std::hypot(dx, dy) <= kClickSlop) {
        return;
    }
    gestures.moved = true;
    // Measured from the press, so that the camera under a held button
    // follows the pointer exactly back to where it began.
    if (gestures.drag == Drag::kTurn) {
        // The scene follows the pointer: dragged right, its near side moves
        // right; dragged down, the eye rises to look more from above.
        MoveCamera(TurnedCamera(gestures.from, -dx * kDegreesPerPixel, dy * kDegreesPerPixel));
    } else {
        // Dollied first by a pinch, so that the pan's pixels are those of
        // the nearer view and the point between the fingers stays under them.
        MoveCamera(Panned(DolliedCamera(gestures.from, 1.0 / gestures.spread), dx, dy, at));
    }
}

void GestureRelease(PointerButton button, const PointerAt& at) {
    if (!gestures.down) {
        return;
    }
    GestureMove(at);
    gestures.down = false;
    if (!gestures.moved && button == PointerButton::kLeft) {
        Click(at);
    } else {
        gestures.clicked = false;
    }
}

void GestureScroll(double steps, const PointerAt& at) {
    if (!Orbiting() || !OnScene(at) || steps == 0.0) {
        return;
    }
    MoveCamera(DolliedCamera(theScene.camera, std::pow(kDollyPerStep, steps)));
}

void GesturePinch(double spreadRatio, const PointerAt& middle) {
    if (!gestures.down || gestures.drag != Drag::kPan || !(spreadRatio > 0.0)) {
        return;
    }
    gestures.spread = spreadRatio;
    gestures.moved = true;
    GestureMove(middle);
}

void GestureReturnToStart(const PointerAt& at) {
    if (Orbiting() && OnScene(at)) {
        ReturnToStart();
    }
}

bool GestureDragging() { return gestures.down && gestures.moved; }

void ResetGestures() { gestures = GestureState(); }

bool TakeGestureRedraw() {
    const bool redraw = gestures.redraw;
    gestures.redraw = false;
    return redraw;
}

namespace {

// Where the last motion event left the pointer, in GLFW's screen
// coordinates. A button or wheel event carries no place of its own, and
// asking the window system where the pointer is now would give a place
// that later motions, still queued, have already moved it to.
struct LastCursor {
    bool known = false;
    double x = 0.0, y = 0.0;
};

LastCursor lastCursor;

// The pointer in framebuffer pixels: GLFW reports it in screen
// coordinates, which a display with content scaling makes smaller.
PointerAt PointerNow(GLFWwindow* window) {
    if (!lastCursor.known) {
        glfwGetCursorPos(window, &lastCursor.x, &lastCursor.y);
        lastCursor.known = true;
    }
    PointerAt at;
    int windowWidth = 0, windowHeight = 0;
    glfwGetWindowSize(window, &windowWidth, &windowHeight);
    glfwGetFramebufferSize(window, &at.width, &at.height);
    at.x = windowWidth > 0 ? lastCursor.x * at.width / windowWidth : lastCursor.x;
    at.y = windowHeight > 0 ? lastCursor.y * at.height / windowHeight : lastCursor.y;
    at.seconds = glfwGetTime();
    return at;
}

PointerButton ButtonOf(int button) {
    return button == GLFW_MOUSE_BUTTON_LEFT    ? PointerButton::kLeft
           : button == GLFW_MOUSE_BUTTON_RIGHT ? PointerButton::kRight
                                               : PointerButton::kOther;
}

void OnButton(GLFWwindow* window, int button, int action, int mods) {
    // Only the orbit asks where the pointer is: with the top view a click
    // costs no query of the window system.
    if (!Orbiting() && !gestures.down) {
        return;
    }
    if (action == GLFW_PRESS) {
        GesturePress(ButtonOf(button), (mods & GLFW_MOD_SHIFT) != 0, PointerNow(window));
    } else if (action == GLFW_RELEASE) {
        GestureRelease(ButtonOf(button), PointerNow(window));
    }
}

void OnCursor(GLFWwindow* window, double x, double y) {
    lastCursor = {true, x, y};
    if (gestures.down) {
        GestureMove(PointerNow(window));
    }
}

void OnScroll(GLFWwindow* window, double /*dx*/, double dy) {
    if (Orbiting()) {
        GestureScroll(dy, PointerNow(window));
    }
}

}  // namespace

void WatchPointerGestures(GLFWwindow* window) {
    glfwSetMouseButtonCallback(window, OnButton);
    glfwSetCursorPosCallback(window, OnCursor);
    glfwSetScrollCallback(window, OnScroll);
}
