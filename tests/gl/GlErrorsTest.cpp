// CheckGlErrors over a scripted error source: Mesa keeps only one pending
// error, so several errors in a row, every name of the table and codes
// OpenGL does not define are shown here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl/GlErrors.h"
#include "messages/Messages.h"

namespace {

std::vector<unsigned int> pending;
size_t nextPending = 0;

unsigned int ScriptedError() { return nextPending < pending.size() ? pending[nextPending++] : 0; }

// Runs CheckGlErrors over codes (ended by the implied GL_NO_ERROR) and
// returns what it printed.
std::string Check(const std::vector<unsigned int>& codes, bool* result) {
    pending = codes;
    nextPending = 0;
    MessageCollector printed;
    *result = CheckGlErrors(ScriptedError);
    EXPECT_EQ("", printed.Messages()) << "standard error gets none of it";
    return printed.Output();
}

}  // namespace

TEST(GlErrorsTest, EachCodeIsPrintedByItsName) {
    const struct {
        unsigned int code;
        int index;
        const char* line;
    } cases[] = {
        {0x0500, 1, "OpenGL ERROR: GL_INVALID_ENUM.\n"},
        {0x0501, 2, "OpenGL ERROR: GL_INVALID_VALUE.\n"},
        {0x0502, 3, "OpenGL ERROR: GL_INVALID_OPERATION.\n"},
        {0x0503, 7, "OpenGL ERROR: GL_STACK_OVERFLOW.\n"},
        {0x0504, 6, "OpenGL ERROR: GL_STACK_UNDERFLOW.\n"},
        {0x0505, 5, "OpenGL ERROR: GL_OUT_OF_MEMORY.\n"},
        {0x0506, 4, "OpenGL ERROR: GL_INVALID_FRAMEBUFFER_OPERATION.\n"},
        {0x0507, 0, "OpenGL ERROR: Unknown OpenGL error.\n"},
        {0x04FF, 0, "OpenGL ERROR: Unknown OpenGL error.\n"},
        {0x0001, 0, "OpenGL ERROR: Unknown OpenGL error.\n"},
        {0xFFFFFFFF, 0, "OpenGL ERROR: Unknown OpenGL error.\n"},
    };
    for (const auto& c : cases) {
        bool result = false;
        EXPECT_EQ(c.line, Check({c.code}, &result)) << std::hex << c.code;
        EXPECT_TRUE(result) << std::hex << c.code;
        EXPECT_EQ(c.index, GlErrorTableIndex(c.code)) << std::hex << c.code;
    }
}

TEST(GlErrorsTest, DrainsEveryPendingErrorInOrder) {
    bool result = false;
    EXPECT_EQ(
        "OpenGL ERROR: GL_OUT_OF_MEMORY.\n"
        "OpenGL ERROR: GL_INVALID_ENUM.\n"
        "OpenGL ERROR: Unknown OpenGL error.\n",
        Check({0x0505, 0x0500, 0x1234}, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ(3u, nextPending) << "stops at the first GL_NO_ERROR";
}

TEST(GlErrorsTest, NothingPendingPrintsNothing) {
    bool result = true;
    EXPECT_EQ("", Check({}, &result));
    EXPECT_FALSE(result);
    EXPECT_EQ(0u, nextPending);
}
