// Compiler errors placed at the shader file's lines, from the two log
// formats the program meets: Mesa's on the desktop, ANGLE's in Chromium.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shaders/GlShaderMgr.h"
#include "shaders/ShaderLogLines.h"

namespace {

// The text gets exactly as many line feeds as the block is meant to have lines, so a block made
// with 4 takes up four lines of a joined source.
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
        // What Mesa indents under an error explains it: a note, not an error.
        {"0:127(16): error:    float dot(vec2, vec2)", true, 127, "note: float dot(vec2, vec2)"},
        {"0:127(16): error:  vec3 f(int)", true, 127, "note: vec3 f(int)"},
        {"0:9(1): error:    ", true, 9, "error:"},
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
        {"0:3(16): error: no matching function for call to `dot(vec3, error)'; candidates are:\n"
         "0:3(16): error:    float dot(float, float)\n0:3(16): error:    float dot(vec2, vec2)\n",
         {"DurEdodu.glsl:20: error: no matching function for call to `dot(vec3, error)'; candidates are:",
          "DurEdodu.glsl:20: note: float dot(float, float)", "DurEdodu.glsl:20: note: float dot(vec2, vec2)"}},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(k.placed, ErrorsAtFileLines(k.log, blocks)) << k.log;
    }
}

// Blocks without lines take none of the joined text: a line at their place
// belongs to the next block with lines, and a named block whose first line
// is unknown places nothing.
TEST(ShaderLogLinesTest, EmptyBlocksAndBlocksWithoutAFirstLineAreSkipped) {
    const ShdrInfo empty = Block("DurEdodu.glsl", 5, 0), a = Block("DurEdodu.glsl", 10, 2),
                   alsoEmpty = Block("DurEdodu.glsl", 40, 0), unplaced = Block("DurEdodu.glsl", 0, 2),
                   b = Block("DurEdodu.glsl", 60, 1);
    const std::vector<const ShdrInfo*> blocks = {&empty, &a, &alsoEmpty, &unplaced, &b};
    const struct {
        const char* log;
        std::vector<std::string> placed;
    } cases[] = {
        {"0:1(1): error: first line", {"DurEdodu.glsl:10: error: first line"}},
        {"0:2(1): error: end of a", {"DurEdodu.glsl:11: error: end of a"}},
        {"0:3(1): error: unplaced", {}},
        {"0:4(1): error: unplaced too", {}},
        {"0:5(1): error: the last line", {"DurEdodu.glsl:60: error: the last line"}},
        {"0:6(1): error: past the end", {}},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(k.placed, ErrorsAtFileLines(k.log, blocks)) << k.log;
    }
    EXPECT_TRUE(ErrorsAtFileLines("0:1(1): error: no blocks", {}).empty());
}

// A long log over many blocks: every error lands where counting the blocks'
// lines by hand puts it, in the log's order, the out-of-range ones left out.
TEST(ShaderLogLinesTest, ManyErrorsOverManyBlocksEachLandOnTheirLine) {
    std::vector<ShdrInfo> owned;
    for (int k = 0; k < 300; k++) {
        owned.push_back(Block(k % 7 == 3 ? "" : "DurEdodu.glsl", 1000 * (k + 1), k % 5));
    }
    std::vector<const ShdrInfo*> blocks;
    std::vector<std::string> atLine(1);  // what each joined line maps to; "" for none
    for (const ShdrInfo& block : owned) {
        blocks.push_back(&block);
        for (int i = 0; i < static_cast<int>(block.sourceText.size() / 5); i++) {
            atLine.push_back(block.fileName.empty() ? "" : block.fileName + ":" + std::to_string(block.firstLine + i));
        }
    }
    const long joinedLines = static_cast<long>(atLine.size()) - 1;
    std::string log;
    std::vector<std::string> expected;
    for (long line = joinedLines + 3; line >= 0; line--) {  // backwards: the order is the log's
        const std::string message = "error: e" + std::to_string(line);
        log += "0:" + std::to_string(line) + "(2): " + message + "\n";
        if (line >= 1 && line <= joinedLines && !atLine[line].empty()) {
            expected.push_back(atLine[line] + ": " + message);
        }
    }
    ASSERT_GT(expected.size(), 300u);
    EXPECT_EQ(expected, ErrorsAtFileLines(log, blocks));
}
