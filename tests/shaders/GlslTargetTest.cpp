// The rewrite of the shader file for GLSL ES 3.00 (the web build's compile
// step): on its own, case by case, and on the real driver, which takes GLSL
// ES 3.00 as well: the real file's programs build from it, and a compiler
// error names the same line as in the file as written.
#include "gl/GlApi.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lighting/DurEdodu.h"
#include "lighting/ProgramBlocks.h"
#include "shaders/GlShaderMgr.h"
#include "shaders/GlslTarget.h"
#include "tests/shaders/ShaderFileFixture.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/ProgramFile.h"

namespace {

const char kEs[] = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

TEST(GlslTargetTest, TheDesktopVersionLineBecomesGlslEs300) {
    const struct {
        const char* name;
        std::string text, expected;
    } cases[] = {
        {"the first line", "#version 330 core\nvoid main() {}\n", std::string(kEs) + "#line 2\nvoid main() {}\n"},
        {"after a comment", "// lit\n#version 330 core\nx\n", "// lit\n" + std::string(kEs) + "#line 3\nx\n"},
        {"blanks about the words", "  #  version\t330  core \nx\n", std::string(kEs) + "#line 2\nx\n"},
        {"the last line, without a line feed", "#version 330 core", std::string(kEs) + "#line 2"},
        {"no version line", "float f() { return 1.0; }\n", "float f() { return 1.0; }\n"},
        {"another version", "#version 410 core\nx\n", "#version 410 core\nx\n"},
        {"a compatibility profile", "#version 330 compatibility\n", "#version 330 compatibility\n"},
        {"a longer word", "#version 330 cores\n", "#version 330 cores\n"},
        {"a comment behind it", "#version 330 core // no\n", "#version 330 core // no\n"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, ToGlslEs300(c.text)) << c.name;
    }
    std::string scratch;
    const std::string text = "#version 330 core\n";
    EXPECT_EQ(&text, &SourceForDriver(text, &scratch)) << "the desktop compiles the file as written";
}

// Long lines, cut for the driver. Each case: a text around a long line,
// the line as it is to be compiled (its comments' text dropped), and
// whether it is cut at its blanks, each cut a line feed, "#line __LINE__ -
// 1" and a line feed in place of a blank, into lines within the limit.
TEST(GlslTargetTest, LongLinesAreCutAtTheirBlanksAndTheirCommentsDropped) {
    const std::string kCut = "\n#line __LINE__ - 1\n";
    const auto repeated = [](const std::string& piece, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; i++) {
            text += piece;
        }
        return text;
    };
    const std::string code = repeated("x ", kLongestDriverLine);  // twice the limit, a blank after each x
    const std::string comment = repeated("y", 2 * kLongestDriverLine);
    const struct {
        const char* name;
        std::string before, line, after;
        std::string compiled;  // the line, its cuts taken for blanks
        bool cut;
    } cases[] = {
        {"code", "a\n", code, "\nb\n", code, true},
        {"a comment", "a\n", "// " + comment, "\nb", "", false},
        {"code and a comment after it", "", code + "// " + comment, "\n", code, true},
        {"a comment closed on the line", "", "/* " + comment + " */" + code, "", " " + code, true},
        {"a comment open after it", "", code + "/* " + comment, "\n*/\n", code + "/*", true},
        {"after a line comment naming /*", "// /*\n", code, "", code, true},
        {"a word of the whole length", "", comment, "\n", comment, false},
        {"inside a comment opened before it", "/*\n", code, "\n*/", code, false},
        {"a directive", "", "#define X " + code, "\n", "#define X " + code, false},
        {"joined to the next line", "", code + "\\", "\nb\n", code + "\\", false},
        {"joined to the line before", "#define Y \\\n", code, "\n", code, false},
        {"joined to a comment before", "// c \\\n", code + "/*", "\n", code + "/*", false},
        {"no line over the limit", "a\n", repeated("x ", kLongestDriverLine / 2), "\n",
         repeated("x ", kLongestDriverLine / 2), false},
    };
    for (const auto& c : cases) {
        const std::string text = c.before + c.line + c.after;
        std::string out = WithShortLines(text);
        ASSERT_EQ(0u, out.find(c.before)) << c.name;
        ASSERT_GE(out.size(), c.before.size() + c.after.size()) << c.name;
        ASSERT_EQ(c.after, out.substr(out.size() - c.after.size())) << c.name;
        std::string line = out.substr(c.before.size(), out.size() - c.before.size() - c.after.size());
        std::size_t cuts = 0, longest = 0, piece = 0;
        for (std::size_t at = line.find(kCut); at != std::string::npos; at = line.find(kCut, at)) {
            longest = std::max(longest, at - piece);
            line.replace(at, kCut.size(), " ");
            piece = ++at;
            cuts++;
        }
        longest = std::max(longest, line.size() - piece);
        EXPECT_EQ(c.compiled, line) << c.name;
        EXPECT_EQ(c.cut, cuts > 0) << c.name;
        if (c.cut) {
            EXPECT_LE(longest, kLongestDriverLine) << c.name;
        }
        if (!c.cut && c.compiled == c.line) {
            EXPECT_EQ(text, out) << c.name << ": the text as it was";
        }
    }
}

// The line of the first error in a compiler log: Mesa writes "0:LINE(COLUMN)".
int FirstErrorLine(GLuint shader) {
    char log[4096] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    const std::string text = log;
    const std::size_t colon = text.find("0:");
    return colon == std::string::npos ? -1 : std::stoi(text.substr(colon + 2));
}

}  // namespace

class GlslTargetGLTest : public GlContextTest {};

TEST_F(GlslTargetGLTest, TheRealFileBuildsAsGlslEs300) {
    ShaderFileFixture files;
    bool result = false;
    // The whole file at once: its blocks' version lines are the lines rewritten.
    ASSERT_EQ("", files.Load(files.Write("es.glsl", ToGlslEs300(ProgramFile())), &result));
    ASSERT_TRUE(result);
    ASSERT_NE(std::string::npos, GlShaderMgr::BlockTable().front().sourceText.find("#version 300 es"));
    for (const phProgramBlocks* blocks : {&phGouraudBlocks, &phPhongBlocks}) {
        const GLuint shaders[2] = {GlShaderMgr::CompileShader(blocks->vertex.count, blocks->vertex.names),
                                   GlShaderMgr::CompileShader(blocks->fragment.count, blocks->fragment.names)};
        const GLuint program = GlShaderMgr::LinkShaderProgram(2, shaders);
        ASSERT_NE(0u, program);
        phModuleState layout;
        EXPECT_TRUE(phReadLayout(program, &layout)) << "the blocks and every light member resolve";
        glDeleteProgram(program);
    }
}

TEST_F(GlslTargetGLTest, ACompilerErrorNamesTheLineOfTheFile) {
    const std::string text = "#version 330 core\nout vec4 c;\nvoid main() {\n    c = vec4(1.0)\n}\n";
    int lines[2] = {};
    int k = 0;
    for (const std::string& source : {text, ToGlslEs300(text)}) {
        const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
        const char* data = source.c_str();
        glShaderSource(shader, 1, &data, nullptr);
        glCompileShader(shader);
        GLint compiled = GL_TRUE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        EXPECT_FALSE(compiled);
        lines[k++] = FirstErrorLine(shader);
        glDeleteShader(shader);
    }
    EXPECT_GT(lines[0], 3);
    EXPECT_EQ(lines[0], lines[1]);
}
