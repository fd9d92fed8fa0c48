/*
 * Turns OpenGL error codes into names and empties the error queue, reporting each code it takes
 * out. The plain CheckGlErrors passes glGetError, through a wrapper, to the overload that does the
 * work.
 */
#include "gl/GlErrors.h"

#include <string>

#include "gl/GlApi.h"
#include "messages/Messages.h"

namespace {

// Rows stand in the order of GlErrorTableIndex's return values; row 0 serves unlisted codes.
const char kGlErrorNames[8][36] = {
    "Unknown OpenGL error",
    "GL_INVALID_ENUM",
    "GL_INVALID_VALUE",
    "GL_INVALID_OPERATION",
    "GL_INVALID_FRAMEBUFFER_OPERATION",
    "GL_OUT_OF_MEMORY",
    "GL_STACK_UNDERFLOW",
    "GL_STACK_OVERFLOW",
};

unsigned int NextGlError() { return glGetError(); }

}  // namespace

int GlErrorTableIndex(unsigned int code) {
    switch (code) {
        case GL_INVALID_ENUM: return 1;
        case GL_INVALID_VALUE: return 2;
        case GL_INVALID_OPERATION: return 3;
        case GL_INVALID_FRAMEBUFFER_OPERATION: return 4;
        case GL_OUT_OF_MEMORY: return 5;
        case GL_STACK_UNDERFLOW: return 6;
        case GL_STACK_OVERFLOW: return 7;
        default: return 0;
    }
}

const char* GlErrorName(unsigned int code) { return kGlErrorNames[GlErrorTableIndex(code)]; }

bool CheckGlErrors() { return CheckGlErrors(NextGlError); }

bool CheckGlErrors(GlErrorSource nextError) {
    int count = 0;
    // Runs until the source returns GL_NO_ERROR, so a scripted source must end with it.
    for (unsigned int code = nextError(); code != GL_NO_ERROR; code = nextError()) {
        count++;
        ReportOutput(std::string("OpenGL ERROR: ") + GlErrorName(code) + ".\n");
    }
    return count != 0;
}
