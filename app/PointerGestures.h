// The pointer's gestures on the orbit camera, the desktop's and the page's
// (which feeds them its mouse's and fingers' events): a left drag
// turns it (yaw across, pitch up and down), a right drag or a drag with
// Shift held pans its centre with the pointer, the wheel brings it nearer
// or further, and a double-click takes it back to where the orbit starts.
// A press and release without motion (within kClickSlop) is a click,
// which places the probe while the panel is shown; a drag is never one. A press on the panel's sidebar or on a
// comparison's divider is theirs. With the top view nothing here acts, and
// a pointer over the plain scene asks for no frame.
//
// The gestures only read the camera and hand every change to the settings
// (ChangeSetting), as the panel's widgets do: the camera knows no pointer.
#pragma once

struct GLFWwindow;

// A press that the pointer leaves by no more than this (framebuffer
// pixels) before the release is a click; beyond it, a drag.
constexpr double kClickSlop = 3.0;

// One event of the pointer: where it is, in framebuffer pixels of the whole
// window (origin top left), the framebuffer's size, and the time in seconds
// on any steady clock.
struct PointerAt {
    double x = 0.0, y = 0.0;
    int width = 0, height = 0;
    double seconds = 0.0;
};

enum class PointerButton { kLeft, kRight, kOther };

void GesturePress(PointerButton button, bool shift, const PointerAt& at);
void GestureMove(const PointerAt& at);
void GestureRelease(PointerButton button, const PointerAt& at);
// Wheel steps: positive away from the user, which brings the camera nearer.
void GestureScroll(double steps, const PointerAt& at);
// Two fingers on a touch screen, after a right press at their middle: the
// middle pans as a right drag does, and their spread, as a ratio of the
// spread at the press, dollies (fingers twice as far apart bring the eye
// twice as near).
void GesturePinch(double spreadRatio, const PointerAt& middle);
// A double-click's return to where the orbit starts, for a pointer whose
// double-click comes as an event of its own (the page's).
void GestureReturnToStart(const PointerAt& at);
// Whether the press in progress has gone past kClickSlop: a drag, whose
// release is no click.
bool GestureDragging();
// Forgets a press in progress and the last click.
void ResetGestures();

// Whether a gesture changed the camera since the last call: the main loop
// then draws a frame.
bool TakeGestureRedraw();

// Installs the GLFW callbacks that feed the gestures, before the redraw
// watch and the panel chain theirs to them.
void WatchPointerGestures(GLFWwindow* window);
