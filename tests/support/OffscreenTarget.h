// A framebuffer of its own for a GL test to draw into and read back: an
// RGBA8 colour and a 24-bit depth renderbuffer of one size, bound while it
// lives, with the viewport set to it.
#pragma once

class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Whether the framebuffer is complete.
    bool Complete() const { return complete_; }
    // The colour renderbuffer, for a test that attaches another for a while.
    unsigned int ColorRenderbuffer() const { return renderbuffers_[0]; }

private:
    unsigned int fbo_ = 0;
    unsigned int renderbuffers_[2] = {};
    bool complete_ = false;
};
