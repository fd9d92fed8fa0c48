// Desktop OpenGL's sRGB writes: one switch of the context.
#include "gl/SrgbWrites.h"

#include "gl/GlApi.h"

void SetSrgbWrites(bool on) {
    if (on) {
        glEnable(GL_FRAMEBUFFER_SRGB);
    } else {
        glDisable(GL_FRAMEBUFFER_SRGB);
    }
}
