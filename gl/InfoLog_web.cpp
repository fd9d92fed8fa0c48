// In the browser the log's length is itself got by fetching the whole log
// from the GPU process, so the length-then-log of a desktop driver fetches
// it twice: megabytes, for a text with thousands of errors. The log is
// fetched once, straight into memory of the program's.
#include "gl/InfoLog.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// The log as a NUL-terminated UTF-8 text the caller frees; null when there
// is none.
EM_JS(char*, WebInfoLog, (unsigned int object, int program), {
    const log = program ? GLctx.getProgramInfoLog(GL.programs[object]) : GLctx.getShaderInfoLog(GL.shaders[object]);
    if (!log) {
        return 0;
    }
    const size = lengthBytesUTF8(log) + 1;
    const text = _malloc(size);
    if (text) {
        stringToUTF8(log, text, size);
    }
    return text;
});

std::string InfoLog(unsigned int object, bool program) {
    char* text = WebInfoLog(object, program ? 1 : 0);
    if (text == nullptr) {
        return std::string();
    }
    std::string log(text);
    std::free(text);
    return log;
}

}  // namespace

std::string ShaderInfoLog(unsigned int shader) { return InfoLog(shader, false); }
std::string ProgramInfoLog(unsigned int program) { return InfoLog(program, true); }
