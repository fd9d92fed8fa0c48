// Compiler errors placed at the shader file's lines, from the two log
// formats the program meets: Mesa's on the desktop, ANGLE's in Chromium.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shaders/GlShaderMgr.h"
#include "shaders/ShaderLogLines.h"

namespace {

ShdrInfo Block(const char* file, long firstLine, int lines) {
    ShdrInfo block;
    block.fileName = file;
    block.firstLine = firstLine;
    for (int i = 0; i < lines; i++) {
        block.sourceText += "line\n";
    }
    return block;
}

}  // namespace

TEST(ShaderLogLinesTest, ErrorLinesOfBothFormatsAreRead) {
    const struct {
        const char* line;
        bool error;
        long joined;
        const char* message;
    } cases[] = {
        {"0:54(1): error: syntax error, unexpected '}', expecting ',' or ';'", true, 54,
         "error: syntax error, unexpected '}', expecting ',' or ';'"},
        {"0:127(26): error: `lx' undeclared", true, 127, "error: `lx' undeclared"},
        {"0:3(10): warning: `x' used uninitialized", false, 0, ""},
        {"ERROR: 0:120: 'lx' : undeclared identifier", true, 120, "error: 'lx' : undeclared identifier"},
        {"ERROR: 0:7: '' : syntax error\r", true, 7, "error: '' : syntax error"},
        {"WARNING: 0:7: 'x' : extension not supported", false, 0, ""},
        {"ERROR: 2 compilation errors.  No code generated.", false, 0, ""},
        {"error: linking with uncompiled/unspecialized shader", false, 0, ""},
        {"0:(1): error: nothing", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const auto& c : cases) {
        long joined = 0;
        std::string message;
        EXPECT_EQ(c.error, ReadLogError(c.line, &joined, &message)) << c.line;
        if (c.error) {
            EXPECT_EQ(c.joined, joined) << c.line;
            EXPECT_EQ(c.message, message) << c.line;
        }
    }
}

// Three blocks joined: lines 1-4 come from line 18 on, 5-6 from line 90 on
// and 7-9 from line 200 on; a block from no file is never placed.
TEST(ShaderLogLinesTest, AJoinedLineMapsToItsBlocksFileLine) {
    const ShdrInfo a = Block("DurEdodu.glsl", 18, 4), b = Block("DurEdodu.glsl", 90, 2), c = Block("other.glsl", 200, 3),
                   unnamed = Block("", 0, 5);
    const std::vector<const ShdrInfo*> blocks = {&a, &b, &c, &unnamed};
    const struct {
        const char* log;
        std::vector<std::string> placed;
    } cases[] = {
        {"0:1(1): error: first", {"DurEdodu.glsl:18: error: first"}},
        {"0:4(9): error: last of the first", {"DurEdodu.glsl:21: error: last of the first"}},
        {"0:5(1): error: second block", {"DurEdodu.glsl:90: error: second block"}},
        {"ERROR: 0:9: 'x' : third", {"other.glsl:202: error: 'x' : third"}},
        {"0:10(1): error: in a block from no file", {}},
        {"0:15(1): error: past every block", {}},
        {"0:0(1): error: line zero", {}},
        {"0:2(3): error: one\n0:2(3): warning: skipped\n0:6(1): error: two\n",
         {"DurEdodu.glsl:19: error: one", "DurEdodu.glsl:91: error: two"}},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(k.placed, ErrorsAtFileLines(k.log, blocks)) << k.log;
    }
}
