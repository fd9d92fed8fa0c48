// Compilation of block lists into shader objects, and linking of programs.
#include "gl/GlApi.h"

#include <cstdio>
#include <string>
#include <vector>

#include "gl/InfoLog.h"
#include "messages/Messages.h"
#include "shaders/GlShaderMgr.h"
#include "shaders/GlslTarget.h"
#include "shaders/ShaderLogLines.h"

// Indexed by a record's shaderType, so the order must match the first three of kShaderTypeWords:
// "fragmentshader" is type 1 and gives GL_FRAGMENT_SHADER.
const unsigned int GlShaderMgr::kGlShaderTypes[3] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER,
                                                     GL_GEOMETRY_SHADER};

namespace {

// The place of "codeblock" in kShaderTypeWords. It is one past the end of kGlShaderTypes, so
// CompileShader has to turn away a list still at this value before it looks up the OpenGL type.
const int kCodeBlock = 3;

void PrintLine(const std::string& text) { ReportMessage(text + "\n"); }

// Whether the shader compiled; when it did not, its log is printed and
// kept in *log for the file's lines, so that a long log (a browser's comes
// across a process boundary) is fetched once.
unsigned int CheckCompiled(GLuint shader, std::string* log) {
    // Also catches the 0 that glCreateShader returns on failure. The log stays empty on this path.
    if (!glIsShader(shader)) {
        ReportMessage("GlShaderMgr compilation: Not a shader! Possibly an allocation error.\n");
        return 0;
    }
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) {
        return shader;
    }
    *log = ShaderInfoLog(shader);
    ReportMessage("GlShaderMgr compilation::Shader compilation failed!\n" + *log + "\n");
    return 0;
}

// After the driver's log, its errors once more at the lines of the file
// the blocks came from.
void ReportErrorsAtFileLines(const std::string& log, const std::vector<const ShdrInfo*>& blocks) {
    for (const std::string& line : ErrorsAtFileLines(log.c_str(), blocks)) {
        ReportFileLine(line);
    }
}

}  // namespace

// Compiles the named blocks, in the order given, as one shader and returns its id, or 0 after a
// message. Exactly one block must carry a shader type; the rest are plain code blocks. Every name
// is looked up before OpenGL is called, so a bad list leaves no shader object behind.
unsigned int GlShaderMgr::CompileShader(int count, const char* const* names) {
    int listType = kCodeBlock;
    std::vector<const GLchar*> texts;
    std::vector<GLint> lengths;
    std::vector<const ShdrInfo*> blocks;
    // Full size from the start: growing it in the loop could move strings that the pointers in
    // texts may refer to. A negative count must not reach the cast, where it would become a huge
    // size.
    std::vector<std::string> rewritten(static_cast<std::size_t>(count > 0 ? count : 0));
    std::size_t single = table.size();  // the record of a one-block list
    for (int i = 0; i < count; i++) {
        const char* name = names[i];
        if (name == nullptr || name[0] == '\0') {
            PrintLine("GlShaderMgr::CompileShader: Null shader name not permitted.");
            return 0;
        }
        const std::size_t at = FindShdrInfo(name);
        if (at == table.size()) {
            PrintLine(std::string("GlShaderMgr::CompileShader: No shader with name '") + name + ".");
            return 0;
        }
        const ShdrInfo& record = table[at];
        // Types 3, 1, 3 leave listType at 1; a second typed block is refused even when its type is
        // the same as the first's.
        if (record.shaderType != kCodeBlock) {
            if (listType != kCodeBlock) {
                PrintLine("GlShaderMgr::CompileShader: Found two code blocks specifying shader type: "
                          "should be exactly one!");
                return 0;
            }
            listType = record.shaderType;
        }
        const std::string& source = SourceForDriver(record.sourceText, &rewritten[static_cast<std::size_t>(i)]);
        blocks.push_back(&record);
        texts.push_back(source.data());
        // With explicit lengths the driver does not look for a terminating NUL.
        lengths.push_back(static_cast<GLint>(source.size()));
        single = at;
    }
    // An empty list ends here too, as no block has changed listType.
    if (listType == kCodeBlock) {
        if (count == 1) {
            PrintLine(std::string("GlShaderMgr::CompileShader: Cannot compile code block '") +
                      names[0] + "' by itself!");
        } else {
            PrintLine("GlShaderMgr::CompileShader: No code block specifies the shader type. Unable "
                      "to compile!");
        }
        return 0;
    }
    // A block that compiled alone before is not compiled again. Its id is stored only on success,
    // so a failed one is tried anew at each call.
    if (count == 1 && table[single].shaderId != 0) {
        return table[single].shaderId;
    }

    const GLuint shader = glCreateShader(kGlShaderTypes[listType]);
    glShaderSource(shader, count, texts.data(), lengths.data());
    glCompileShader(shader);
    std::string log;
    if (CheckCompiled(shader, &log) == 0) {
        std::string heading = "   Above errors from compiling: ";
        for (int i = 0; i < count; i++) {
            heading += (i == 0 ? "" : ", ") + std::string(names[i]);
        }
        ReportMessage(heading + ".\n");
        ReportErrorsAtFileLines(log, blocks);
        if (shader != 0) {
            glDeleteShader(shader);  // nothing refers to it
        }
        return 0;
    }
    if (count == 1) {
        table[single].shaderId = shader;
    } else {
        // A list of several blocks gets a new record without a name at each call. It cannot be
        // found for reuse, since CompileShader refuses empty names, but the table still holds the
        // shader's id.
        ShdrInfo record;
        record.shaderType = listType;
        record.shaderId = shader;
        AppendRecord(std::move(record));
    }
    return shader;
}

// Gives back the shader's own id when it compiled, else 0; the log is printed and then dropped.
unsigned int GlShaderMgr::check_compilation_status(unsigned int shader) {
    std::string log;
    return CheckCompiled(shader, &log);
}

bool GlShaderMgr::check_ok_to_link(int count, const unsigned int* shaders) {
    if (count <= 0) {
        ReportMessage("GlShaderMgr::check_ok_to_link: No shaders to link!\n");
        return false;
    }
    std::vector<GLint> types;
    for (int i = 0; i < count; i++) {
        // Stays false for a name that is no shader, which is then refused without a status query
        // that would raise an OpenGL error.
        GLint compiled = GL_FALSE;
        if (glIsShader(shaders[i])) {
            glGetShaderiv(shaders[i], GL_COMPILE_STATUS, &compiled);
        }
        if (!compiled) {
            ReportMessage("GlShaderMgr::check_ok_to_link: Shader is not valid or did not compile. \n");
            return false;
        }
        GLint type = 0;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
        // Stricter than desktop OpenGL, which lets several shader objects of one type be linked
        // together.
        for (GLint earlier : types) {
            if (earlier == type) {
                ReportMessage("GlShaderMgr::check_ok_to_link: Cannot link with two shaders of the same type!\n");
                return false;
            }
        }
        types.push_back(type);
    }
    return true;
}

// Returns the new program's id, or 0 after a message. The shaders are neither detached nor
// deleted, so an id kept in the block table can go into further programs.
unsigned int GlShaderMgr::LinkShaderProgram(int count, const unsigned int* shaders) {
    if (!check_ok_to_link(count, shaders)) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    for (int i = 0; i < count; i++) {
        glAttachShader(program, shaders[i]);
    }
    glLinkProgram(program);
    if (!glIsProgram(program)) {
        ReportMessage("GlShaderMgr linking: Not a shader program! Possibly an allocation error.\n");
        return 0;
    }
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        ReportMessage("GlShaderMgr linking: Shader program link failed!\n" + ProgramInfoLog(program) + "\n");
        glDeleteProgram(program);  // the caller gets 0 and nothing refers to it
        return 0;
    }
    return program;
}
