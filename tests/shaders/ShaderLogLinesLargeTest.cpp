// The mapper at the size where its cost once went wrong (every error
// walking the whole text): a log of 80 000 errors over 2 MB of joined text.
// Each error is checked against a table of the joined lines made by walking
// the text, not by counting the blocks as the mapper does. How long it may
// take is bounded by the mapper's fuzzer's per-input limit, not here.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "shaders/GlShaderMgr.h"
#include "shaders/ShaderLogLines.h"

TEST(ShaderLogLinesLargeTest, EightyThousandErrorsOverTwoMegabytesLandOnTheirLines) {
    // 2000 blocks of 1 to 79 lines, each line 25 characters and its feed;
    // every fifth block from no file, every thirteenth without a first line.
    const std::string line(25, 'x');
    std::vector<ShdrInfo> owned(2000);
    for (std::size_t k = 0; k < owned.size(); k++) {
        owned[k].fileName = k % 5 == 4 ? "" : "f" + std::to_string(k) + ".glsl";
        owned[k].firstLine = k % 13 == 12 ? 0 : static_cast<long>(10 * k + 1);
        for (std::size_t i = 0; i < 1 + (k * 37) % 79; i++) {
            owned[k].sourceText += line + "\n";
        }
    }
    std::vector<const ShdrInfo*> blocks;
    std::string joined;
    std::vector<std::size_t> ends;
    for (const ShdrInfo& block : owned) {
        blocks.push_back(&block);
        joined += block.sourceText;
        ends.push_back(joined.size());
    }
    std::vector<std::string> atLine(1);  // what each joined line maps to; "" for none
    std::size_t block = 0;
    long lineInBlock = 0;
    for (std::size_t at = 0; at < joined.size(); at = joined.find('\n', at) + 1) {
        if (at >= ends[block]) {
            block++;
            lineInBlock = 0;
        }
        const ShdrInfo& b = owned[block];
        atLine.push_back(b.fileName.empty() || b.firstLine == 0
                             ? ""
                             : b.fileName + ":" + std::to_string(b.firstLine + lineInBlock));
        lineInBlock++;
    }
    const long joinedLines = static_cast<long>(atLine.size()) - 1;
    ASSERT_GE(joined.size(), 2000000u);
    ASSERT_GE(joinedLines, 80000);

    // The errors in a scattered order, Mesa's and ANGLE's forms mixed, some
    // past the end; 80 000 in all.
    std::string log;
    std::vector<std::string> expected;
    for (long i = 0; i < 80000; i++) {
        const long at = 1 + (i * 7919) % (joinedLines + 50);
        const std::string message = "error: e" + std::to_string(i);
        log += i % 3 == 0 ? "ERROR: 0:" + std::to_string(at) + ": e" + std::to_string(i) + "\r\n"
                          : "0:" + std::to_string(at) + "(4): " + message + "\n";
        if (at <= joinedLines && !atLine[at].empty()) {
            expected.push_back(atLine[at] + ": " + message);
        }
    }
    ASSERT_GT(expected.size(), 50000u);
    EXPECT_EQ(expected, ErrorsAtFileLines(log, blocks));
}
