// When the main loop draws: a frame at most every kFramePeriod, however many
// events arrive, and none while nothing can have changed.
//
// After a frame the loop waits for events with the time-out kFramePeriod.
// An event that ends the wait early is handled, and the loop waits again for
// the rest of that period without drawing, so the light's fixed step per
// frame gives it the same speed whether the mouse moves over the window or
// not. While the light is paused and nothing has changed, no frame is drawn
// at all: the loop goes on waiting with the same time-out, and each pass
// still reads the shader file's watch. A change (a key, a resize, an expose,
// a reload, the panel's input) asks for frames, drawn as soon as the period
// since the last frame allows.
//
// The pacer decides on times the caller gives (no window, no clock, no
// OpenGL), so every case can be tried in a table; the loop gives it
// SteadySeconds.
#pragma once

class FramePacer {
public:
    // The time-out of the wait after a frame.
    static constexpr double kFramePeriod = 0.016666666666666666;
    // A wake this close to the end of the period counts as its end: a wait
    // that short would cost more than the frame it delays.
    static constexpr double kWakeSlack = 0.0005;

    // Asks for at least this many frames more, drawn as the period allows:
    // one for a change of the scene, a few for the panel's input, which
    // ImGui takes in over more than one frame; 0 asks for nothing.
    void Change(int frames = 1);

    // At the start of each pass, with a steady time in seconds: true when
    // this pass draws. The light in motion asks for every frame.
    bool DrawNow(double now, bool animating);

    // After the pass (and its frame, if it drew), with the time the wait
    // begins: its time-out. Exactly kFramePeriod after a frame and while
    // nothing waits to be drawn; the rest of the period after an early wake.
    double WaitTimeout(double now);

private:
    double nextFrame_ = 0.0;  // the earliest time of the next frame
    bool started_ = false;    // false until the first frame is drawn
    bool drew_ = false;       // this pass drew a frame
    bool animating_ = false;  // as of this pass
    int framesOwed_ = 1;      // the first frame is owed from the start
};

// A steady clock in seconds, for the loop's times.
double SteadySeconds();
