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
        EXPECT_EQ(c.side, SideAtPixel(Compared(c.mode, c.at), c.x, c.left, c.width))
            << c.mode << " at " << c.at << ", column " << c.x << " of " << c.left << "+" << c.width;
    }
    EXPECT_EQ(410, DividerColumn(Compared("shading", 0.25), 280, 520));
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
        const SceneView left = ViewAtPixel(s, compared, 100, 0, 800);
        const SceneView right = ViewAtPixel(s, compared, 700, 0, 800);
        EXPECT_EQ(s.useGouraud, left.useGouraud) << c.mode << ": the left side is not the state";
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
        EXPECT_EQ(CompareSide::kLeft, SideAtPixel(c, 799, 0, 800)) << mode;
    }
}
