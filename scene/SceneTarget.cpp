/*
 * Lets a frame be drawn off screen and then brought back. BeginSceneTarget notes the framebuffers
 * bound by the caller, makes or reuses one backed by a texture, and binds it; after the drawing,
 * EndSceneTarget copies the colours to the noted framebuffer and can paint the clipped pixels by
 * sampling the same texture. All of it shares one file-wide Target, so pairs of calls cannot nest,
 * and EndSceneTarget may follow only a BeginSceneTarget that returned true.
 */
#include "scene/SceneTarget.h"

#include "gl/GlApi.h"

#include <string>

#include "gl/GlErrors.h"
#include "gl/GlProgram.h"
#include "gl/SrgbWrites.h"
#include "gl/Wireframe.h"
#include "messages/Messages.h"
#include "scene/SceneState.h"
#include "shaders/GlslTarget.h"

const float kClippedColor[3] = {1.0f, 0.0f, 1.0f};

namespace {

// One triangle that covers the viewport, its corners made from the vertex's
// number: no buffer is needed.
const char kMarkVertex[] =
    "#version 330 core\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";
// The target and the framebuffer under it have the same pixels, so the
// fragment's own coordinate finds its texel. A texel that decodes from sRGB
// reaches 1 only where it was stored as 255, as in a plain one.
const char kMarkFragment[] =
    "#version 330 core\n"
    "uniform sampler2D picture;\n"
    "uniform vec3 marked;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec3 c = texelFetch(picture, ivec2(gl_FragCoord.xy), 0).rgb;\n"
    "    if (max(c.r, max(c.g, c.b)) < 1.0) {\n"
    "        discard;\n"
    "    }\n"
    "    fragColor = vec4(marked, 1.0);\n"
    "}\n";

// A name of 0 means that the object does not exist. The mark program and its vertex array do not
// depend on the picture's size, so they outlive a remake of the other three.
struct Target {
    GLuint framebuffer = 0;
    GLuint color = 0;  // the texture
    GLuint depth = 0;  // a renderbuffer
    int width = 0, height = 0;
    bool srgb = false;
    bool failed = false;  // said once; every later frame draws without it
    GLint outerDraw = 0, outerRead = 0;
    GLuint markProgram = 0;
    // Has no attributes; a core profile context needs some vertex array bound for a draw.
    GLuint markVertexArray = 0;
    // Kept apart from failed: a mark program that does not build costs only the marks, and the
    // picture is still copied.
    bool markFailed = false;
};

Target target;

void DeleteObjects(Target& t) {
    if (t.framebuffer != 0) {
        glDeleteFramebuffers(1, &t.framebuffer);
    }
    if (t.color != 0) {
        glDeleteTextures(1, &t.color);
    }
    if (t.depth != 0) {
        glDeleteRenderbuffers(1, &t.depth);
    }
    t.framebuffer = t.color = t.depth = 0;
}

// Needs outerDraw and outerRead set beforehand, as it binds them again before it returns, complete
// or not. A failure sets failed, which stops BeginSceneTarget from trying again until the record
// is reset.
bool MakeTarget(Target& t, int width, int height, bool srgb) {
    DeleteObjects(t);
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter expects mipmaps, and this texture has one level: without this
    // line it would be incomplete and the mark shader could not read the picture from it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(t.outerDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(t.outerRead));
    CheckGlErrors();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ReportMessage("Scene: the frame's target of " + std::to_string(width) + " x " + std::to_string(height) +
                      (srgb ? " in sRGB" : "") + " is not complete (status " + std::to_string(status) +
                      "); the frame is drawn without it.\n");
        DeleteObjects(t);
        t.failed = true;
        return false;
    }
    t.width = width;
    t.height = height;
    t.srgb = srgb;
    return true;
}

bool MakeMarkProgram(Target& t) {
    if (t.markProgram != 0 || t.markFailed) {
        return t.markProgram != 0;
    }
    const std::string vertexText = kMarkVertex, fragmentText = kMarkFragment;
    std::string vertexScratch, fragmentScratch;
    t.markProgram = BuildGlProgram("Scene", "the clipping view", SourceForDriver(vertexText, &vertexScratch).c_str(),
                                   SourceForDriver(fragmentText, &fragmentScratch).c_str());
    if (t.markProgram == 0) {
        t.markFailed = true;
        return false;
    }
    glUseProgram(t.markProgram);
    glUniform1i(glGetUniformLocation(t.markProgram, "picture"), 0);
    glUniform3fv(glGetUniformLocation(t.markProgram, "marked"), 1, kClippedColor);
    glGenVertexArrays(1, &t.markVertexArray);
    return true;
}

// Over the picture just copied, in the clipped pixels only.
void MarkClipped(Target& t) {
    if (!MakeMarkProgram(t)) {
        return;
    }
    GLint texture = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glUseProgram(t.markProgram);
    glBindVertexArray(t.markVertexArray);
    // The one triangle is filled and stands over the spheres, whatever the
    // scene's own drawing state.
    const bool lines = theScene.wireframeMode;
    if (lines) {
        SetWireframe(false);
    }
    // The triangle lies in the middle of the depth range, so nearer depths already in the buffer
    // could reject it.
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
    if (lines) {
        SetWireframe(true);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    CheckGlErrors();
}

}  // namespace

bool BeginSceneTarget(bool srgb) {
    Target& t = target;
    if (t.failed) {
        return false;
    }
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &t.outerDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &t.outerRead);
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, box);
    // Measured from the framebuffer's origin to the viewport's far edge, so that the viewport
    // stays valid unchanged: one at x = 400 and 300 wide needs a target 700 wide, and each pixel
    // keeps its coordinates for the copy.
    const int width = box[0] + box[2], height = box[1] + box[3];
    // An empty viewport is not recorded as a failure, so the next frame tries again.
    if (width <= 0 || height <= 0) {
        return false;
    }
    if ((t.framebuffer == 0 || t.width != width || t.height != height || t.srgb != srgb) &&
        !MakeTarget(t, width, height, srgb)) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    SetSrgbWrites(srgb);
    return true;
}

void EndSceneTarget(bool markClipped) {
    Target& t = target;
    // Off before the copy, so that bytes already encoded are not encoded a second time; the mark
    // colour is then written as it stands too.
    SetSrgbWrites(false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(t.outerDraw));
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // From here the target is bound neither for reading nor for drawing, so MarkClipped can sample
    // its texture while it draws into the outer framebuffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(t.outerRead));
    CheckGlErrors();
    if (markClipped) {
        MarkClipped(t);
    }
}

void DestroySceneTarget() {
    Target& t = target;
    DeleteObjects(t);
    if (t.markProgram != 0) {
        glDeleteProgram(t.markProgram);
    }
    if (t.markVertexArray != 0) {
        glDeleteVertexArrays(1, &t.markVertexArray);
    }
    // Clears the sizes and both failure flags as well, so a later frame starts afresh and may try
    // again.
    t = Target();
}

void ForgetSceneTarget() { target = Target(); }
