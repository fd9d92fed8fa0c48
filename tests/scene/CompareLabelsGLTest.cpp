// A comparison's labels as the overlay draws them into a real framebuffer:
// each one over its own side, centred there, in the rows above the
// spheres, its capitals apart from each other, for a viewport that fills
// the picture and for one beside the panel's sidebar.
#include "gl/GlApi.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Shell.h"
#include "scene/ProbeOverlay.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/OffscreenTarget.h"

namespace {

const int kWidth = 800, kHeight = 600;
// The letters stand in rows 6 to 19 below the picture's top: the spheres
// begin below row 24.
const int kFirstRow = 6, kRowsHigh = 14;

// What of a label is lit in columns [x0, x1): its rows and columns from
// the picture's top left, and how many runs of lit columns it makes.
struct Ink {
    int top = kHeight, bottom = -1, left = kWidth, right = -1;
    int columnRuns = 0;
};

Ink InkIn(const std::vector<std::uint8_t>& rgb, int x0, int x1) {
    Ink ink;
    bool inRun = false;
    for (int x = x0; x < x1; x++) {
        bool columnLit = false;
        for (int row = 0; row < kHeight; row++) {
            const int y = kHeight - 1 - row;  // the pixels come from the bottom row up
            if (rgb[3 * (static_cast<std::size_t>(y) * kWidth + x)] > 100) {
                columnLit = true;
                ink.top = std::min(ink.top, row);
                ink.bottom = std::max(ink.bottom, row);
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
        ink.columnRuns += columnLit && !inRun ? 1 : 0;
        inRun = columnLit;
    }
    return ink;
}

}  // namespace

class CompareLabelsGLTest : public GlContextTest {
protected:
    void SetUp() override {
        GlContextTest::SetUp();
        target_ = std::make_unique<OffscreenTarget>(kWidth, kHeight);
        ASSERT_TRUE(target_->Complete());
        SetFixedGlState();  // culling on, as the program draws
    }
    void TearDown() override {
        DestroyProbeOverlay();
        target_.reset();
        GlContextTest::TearDown();
    }

    std::unique_ptr<OffscreenTarget> target_;
};

TEST_F(CompareLabelsGLTest, EachLabelStandsCentredOverItsSideInTheTopRows) {
    const struct {
        int box[4];
        int split;
        const char* left;
        const char* right;
    } cases[] = {
        {{0, 0, kWidth, kHeight}, 400, "GOURAUD", "PHONG"},
        {{0, 0, kWidth, kHeight}, 240, "REFLECTION", "HALFWAY"},
        // Right of a sidebar of 346 pixels, the divider at 0.7 of the rest.
        {{346, 0, kWidth - 346, kHeight}, 346 + 318, "LOCAL", "INFINITE"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.left) + " | " + c.right;
        glViewport(c.box[0], c.box[1], c.box[2], c.box[3]);
        static const GLfloat kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glClearBufferfv(GL_COLOR, 0, kBlack);
        DrawCompareLabels(c.left, c.right, c.box, c.split);
        ASSERT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError()) << name;
        const std::vector<std::uint8_t> rgb = ReadRgb(kWidth, kHeight);
        const struct {
            const char* text;
            int x0, x1;
        } sides[] = {{c.left, c.box[0], c.split}, {c.right, c.split, c.box[0] + c.box[2]}};
        for (const auto& side : sides) {
            const Ink ink = InkIn(rgb, side.x0, side.x1);
            ASSERT_GE(ink.right, ink.left) << name << ": nothing of " << side.text << " is drawn";
            EXPECT_EQ(kFirstRow, ink.top) << side.text;
            EXPECT_EQ(kFirstRow + kRowsHigh - 1, ink.bottom) << side.text;
            // Centred: as much room on each side, to a pixel of rounding.
            EXPECT_NEAR(ink.left - side.x0, side.x1 - 1 - ink.right, 2) << side.text;
            // Readable: every capital apart from the next.
            EXPECT_EQ(static_cast<int>(std::strlen(side.text)), ink.columnRuns) << side.text;
        }
        // Nothing left of the viewport, where the sidebar stands.
        const Ink outside = InkIn(rgb, 0, c.box[0]);
        EXPECT_LT(outside.right, outside.left) << name << ": the labels reach left of the viewport";
    }
}
