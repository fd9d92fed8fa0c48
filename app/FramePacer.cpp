/*
 * Decides on each pass of the loop whether to draw and how long to wait: WaitTimeout must follow
 * DrawNow, whose drew_ and animating_ it uses.
 */
#include "app/FramePacer.h"

#include <chrono>

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FramePacer::Change(int frames) {
    // Requests are not added up: with 2 frames owed, Change(3) leaves 3 and Change(1) leaves 2.
    if (frames > framesOwed_) {
        framesOwed_ = frames;
    }
}

bool FramePacer::DrawNow(double now, bool animating) {
    animating_ = animating;
    const bool wanted = animating || framesOwed_ > 0;
    drew_ = wanted && (!started_ || now >= nextFrame_ - kWakeSlack);
    if (drew_) {
        started_ = true;
        if (framesOwed_ > 0) {
            framesOwed_--;
        }
    }
    return drew_;
}

double FramePacer::WaitTimeout(double now) {
    if (drew_) {
        drew_ = false;
        // Counted from the frame's end, so slow drawing doesn't shorten the wait.
        nextFrame_ = now + kFramePeriod;
        return kFramePeriod;
    }
    // Woken early with a frame to draw: only the rest of the period (never
    // nothing, which GLFW refuses).
    if (animating_ || framesOwed_ > 0) {
        const double rest = nextFrame_ - now;
        return rest > kWakeSlack ? rest : kWakeSlack;
    }
    return kFramePeriod;
}
