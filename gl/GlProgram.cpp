/*
 * Compiles a vertex and a fragment shader and links them into a program, reporting failures with
 * the driver's log. BuildGlProgram runs CompileStage for both stages, links only if both gave a
 * shader, and returns a program the caller owns, or 0. It needs a current context.
 */
#include "gl/GlProgram.h"

#include "gl/GlApi.h"

#include <string>
#include <vector>

#include "gl/InfoLog.h"
#include "messages/Messages.h"

namespace {

// A compiled stage, or 0 after its message.
GLuint CompileStage(const char* owner, const char* what, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log is read before the shader is deleted, since it goes with it.
        ReportMessage(std::string(owner) + ": the " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                      " shader of " + what + " failed to compile:\n" + ShaderInfoLog(shader) + "\n");
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

unsigned int BuildGlProgram(const char* owner, const char* what, const char* vertexSource,
                            const char* fragmentSource) {
    const GLuint vertex = CompileStage(owner, what, GL_VERTEX_SHADER, vertexSource);
    // Compiled even if the vertex stage failed, so one run reports the errors of both.
    const GLuint fragment = CompileStage(owner, what, GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            ReportMessage(std::string(owner) + ": the program of " + what + " failed to link:\n" +
                          ProgramInfoLog(program) + "\n");
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Attached shaders go with their program.
    for (GLuint shader : {vertex, fragment}) {
        // For a linked program this only marks the shader, which OpenGL frees once the program is
        // deleted.
        if (shader != 0) {
            glDeleteShader(shader);
        }
    }
    return program;
}
