// The comparison on the host: which side, and so which state, each pixel
// column shows, and what each side's view and label are for every way of
// comparing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scene/Compare.h"
#include "scene/StartValues.h"

namespace {

int ModeNamed(const char* word) {
    for (std::size_t i = 0; i < CompareModeCount(); i++) {
        if (std::strcmp(CompareModes()[i].word, word) == 0) {
            return static_cast<int>(i);
        }
    }
    ADD_FAILURE() << "no way of comparing is called " << word;
    return 0;
}

Comparison Compared(const char* word, double at) {
    Comparison c;
    c.mode = ModeNamed(word);
    c.at = at;
    return c;
}

}  // namespace

// The right side starts at the divider's column, which rounds the fraction
// of the scene's width half away from zero, counted from the scene's left.
TEST(CompareTest, EachColumnBelongsToOneSide) {
    const struct {
        const char* mode;
        double at;
        int left, width, x;
        CompareSide side;
    } cases[] = {
        {"shading", 0.5, 0, 800, 399, CompareSide::kLeft},
        {"shading", 0.5, 0, 800, 400, CompareSide::kRight},
        {"halfway", 0.5, 0, 801, 400, CompareSide::kLeft},  // 400.5 rounds up
        {"halfway", 0.5, 0, 801, 401, CompareSide::kRight},
        {"localviewer", 0.25, 280, 520, 409, CompareSide::kLeft},  // beside a sidebar of 280
        {"localviewer", 0.25, 280, 520, 410, CompareSide::kRight},
        {"shading", 0.05, 0, 800, 0, CompareSide::kLeft},
        {"shading", 0.95, 0, 800, 799, CompareSide::kRight},
        {"off", 0.5, 0, 800, 700, CompareSide::kLeft},  // nothing compared: the state everywhere
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.side, SideAtPixel(Compared(c.mode, c.at), c.x, c.left, c.width, 600))
            << c.mode << " at " << c.at << ", column " << c.x << " of " << c.left << "+" << c.width;
    }
    EXPECT_EQ(410, DividerColumn(Compared("shading", 0.25), 280, 520, 600));
}

// A divider on a point of the scene stands on the pixel showing it in the
// framing given, beside a sidebar or not, at any size; held to the
// fraction's range where the point lies outside it. The shorter side spans
// 11 units: at 800 x 600 a unit is 600 / 11 pixels.
TEST(CompareTest, ADividerOnAPointOfTheSceneFollowsTheFraming) {
    const struct {
        double x;
        int left, width, height, column;
    } cases[] = {
        {0.0, 0, 800, 600, 400},
        {0.0, 280, 520, 600, 540},
        {2.5, 0, 800, 600, 536},     // 400 + 136.4
        {2.5, 280, 520, 600, 658},   // the narrower width spans the view: 280 + 260 + 118.2
        {2.5, 0, 1600, 1200, 1072},  // 800 + 272.7
        {2.5, 0, 600, 800, 436},     // the narrower side spans the view: 300 + 136.4
        {-2.5, 0, 800, 600, 263},    // 400 - 136.4, down to the pixel holding it
        {-100.0, 0, 800, 600, 40},   // held to 0.05 of the width
        {100.0, 0, 800, 600, 760},   // and to 0.95
        {-16384.0, 280, 520, 600, 306},
        {16384.0, 280, 520, 600, 774},
    };
    for (const auto& c : cases) {
        Comparison compared = Compared("shading", c.x);
        compared.atInScene = true;
        const int column = DividerColumn(compared, c.left, c.width, c.height);
        EXPECT_EQ(c.column, column) << "@" << c.x << " in " << c.left << "+" << c.width << "x" << c.height;
        // The probe explains the side the divider is drawn beside.
        EXPECT_EQ(CompareSide::kLeft, SideAtPixel(compared, column - 1, c.left, c.width, c.height)) << c.x;
        EXPECT_EQ(CompareSide::kRight, SideAtPixel(compared, column, c.left, c.width, c.height)) << c.x;
    }
}

// A divider dragged to a column stands on the point its pixel shows, and
// that point draws it on the same column again; a drag past the range
// stores the point at its end, so that the point stored is the one shown.
TEST(CompareTest, ADraggedDividerStoresThePointItIsDrawnOn) {
    const struct {
        int x, width, height, drawn;
    } cases[] = {
        {400, 800, 600, 400}, {560, 800, 600, 560}, {41, 800, 600, 41},   {0, 800, 600, 40},
        {799, 800, 600, 760}, {354, 454, 600, 354}, {-50, 454, 600, 23}, {300, 600, 800, 300},
        {1071, 1600, 1200, 1071},
    };
    for (const auto& c : cases) {
        Comparison compared = Compared("halfway", DividerPlaneX(c.x, c.width, c.height));
        compared.atInScene = true;
        EXPECT_EQ(c.drawn, DividerColumn(compared, 0, c.width, c.height))
            << "dragged to " << c.x << " of " << c.width << "x" << c.height << ", at @" << compared.at;
    }
    // The centre of the middle column of an even width lies half a pixel right of the axis.
    EXPECT_DOUBLE_EQ(0.5 * 11.0 / 600, DividerPlaneX(400, 800, 600));
}

// The left side is the state; the right differs in the one setting its way
// of comparing names, and the labels name each side's state.
TEST(CompareTest, TheRightSideTurnsOneSettingAndTheLabelsNameBothStates) {
    const struct {
        const char* mode;
        void (*state)(SceneState& s);
        bool (*turned)(const SceneView& left, const SceneView& right);
        const char* leftLabel;
        const char* rightLabel;
    } cases[] = {
        {"shading", [](SceneState&) {},
         [](const SceneView& l, const SceneView& r) { return l.useGouraud && !r.useGouraud; }, "GOURAUD", "PHONG"},
        {"shading", [](SceneState& s) { s.useGouraud = false; },
         [](const SceneView& l, const SceneView& r) { return !l.useGouraud && r.useGouraud; }, "PHONG", "GOURAUD"},
        {"halfway", [](SceneState&) {},
         [](const SceneView& l, const SceneView& r) {
             return !l.global.UseHalfwayVector && r.global.UseHalfwayVector && l.useGouraud == r.useGouraud &&
                    l.global.LocalViewer == r.global.LocalViewer;
         },
         "REFLECTION", "HALFWAY"},
        {"halfway", [](SceneState& s) { s.sceneGlobal.UseHalfwayVector = true; },
         [](const SceneView& l, const SceneView& r) { return l.global.UseHalfwayVector && !r.global.UseHalfwayVector; },
         "HALFWAY", "REFLECTION"},
        {"localviewer", [](SceneState&) {},
         [](const SceneView& l, const SceneView& r) {
             return l.global.LocalViewer && !r.global.LocalViewer && l.useGouraud == r.useGouraud &&
                    l.global.UseHalfwayVector == r.global.UseHalfwayVector;
         },
         "LOCAL VIEWER", "INFINITE VIEWER"},
        // Flat on the right, the shading as set on the left; flat draws
        // with the Gouraud program.
        {"flat", [](SceneState& s) { s.useGouraud = false; },
         [](const SceneView& l, const SceneView& r) {
             return !l.flat && !l.useGouraud && r.flat && r.useGouraud && l.global.LocalViewer == r.global.LocalViewer;
         },
         "SMOOTH", "FLAT"},
        {"flat", [](SceneState& s) { s.shapes.flat = true; },
         [](const SceneView& l, const SceneView& r) { return l.flat && !r.flat && r.useGouraud; }, "FLAT", "SMOOTH"},
        {"off", [](SceneState&) {},
         [](const SceneView& l, const SceneView& r) {
             return l.useGouraud == r.useGouraud && l.global.LocalViewer == r.global.LocalViewer &&
                    l.global.UseHalfwayVector == r.global.UseHalfwayVector;
         },
         "", ""},
    };
    for (const auto& c : cases) {
        SceneState s;
        SetStartValues(s);
        c.state(s);
        const Comparison compared = Compared(c.mode, 0.5);
        const SceneView left = ViewAtPixel(s, compared, 100, 0, 800, 600);
        const SceneView right = ViewAtPixel(s, compared, 700, 0, 800, 600);
        EXPECT_EQ(s.useGouraud, left.useGouraud) << c.mode << ": the left side is not the state";
        EXPECT_EQ(s.shapes.flat, left.flat) << c.mode;
        EXPECT_EQ(s.sceneGlobal.UseHalfwayVector, left.global.UseHalfwayVector) << c.mode;
        EXPECT_EQ(s.sceneGlobal.LocalViewer, left.global.LocalViewer) << c.mode;
        EXPECT_TRUE(c.turned(left, right)) << c.mode << ": the right side is not the other state";
        EXPECT_EQ(std::string(c.leftLabel), SideLabel(s, compared, CompareSide::kLeft)) << c.mode;
        EXPECT_EQ(std::string(c.rightLabel), SideLabel(s, compared, CompareSide::kRight)) << c.mode;
    }
}

TEST(CompareTest, AModeOutsideTheTableComparesNothing) {
    for (int mode : {-1, static_cast<int>(CompareModeCount()), 1000}) {
        Comparison c;
        c.mode = mode;
        EXPECT_EQ(CompareModes(), &ModeOf(c)) << mode;
        EXPECT_EQ(CompareSide::kLeft, SideAtPixel(c, 799, 0, 800, 600)) << mode;
    }
}
