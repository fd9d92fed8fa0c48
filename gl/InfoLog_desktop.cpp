// A desktop driver says the log's length first; the log comes in a buffer
// of that length.
#include "gl/InfoLog.h"

#include "gl/GlApi.h"

#include <vector>

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    (program ? glGetProgramiv : glGetShaderiv)(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<GLchar> log(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length > 0) {
        (program ? glGetProgramInfoLog : glGetShaderInfoLog)(object, length, nullptr, log.data());
    }
    return log.data();
}

}  // namespace

std::string ShaderInfoLog(unsigned int shader) { return InfoLog(shader, false); }
std::string ProgramInfoLog(unsigned int program) { return InfoLog(program, true); }
