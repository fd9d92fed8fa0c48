// The panel's layer against ImGui's own backend: what the layer lays over a
// frame, drawn afresh into its texture or from the pixels it keeps, must be
// what ImGui gives when it draws the same draw data straight over the same
// frame. The frame is the window's own (its back buffer, in the window's
// pixel format): transparent black, as the scene clears it, with a
// coloured stand-in for the scene in the viewport right of the sidebar.
//
// Two windows of ImGui's: one in the sidebar, beside the scene, where the
// layer lays its pixels over the clear colour alone, and one reaching over
// the scene, as a popup may, where they must blend with it. ImGui blends
// each of its triangles into the frame; the layer blends them into its
// texture and that over the frame. Beside the scene the sums are the same;
// over it they are rounded to 8 bits at other steps, and three roundings
// can differ by up to 3 (they differed by 1 here).
#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_opengl3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <vector>

#include "lab/Panel.h"
#include "lab/PanelLayer.h"
#include "tests/support/GlContextTest.h"

namespace {

const int kWidth = 800, kHeight = 600;
const int kTolerance = 3;

using Pixels = std::vector<unsigned char>;  // RGB, bottom row first

// The frame as the scene leaves it: the whole window cleared to transparent
// black, then the viewport right of the sidebar, filled with one colour.
void DrawFrameBeneath() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    const GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 0, clear);
    glEnable(GL_SCISSOR_TEST);
    glScissor(kPanelSidebar, 0, kWidth - kPanelSidebar, kHeight);
    const GLfloat scene[4] = {0.9f, 0.55f, 0.2f, 1.0f};
    glClearBufferfv(GL_COLOR, 0, scene);
    glDisable(GL_SCISSOR_TEST);
    glViewport(kPanelSidebar, 0, kWidth - kPanelSidebar, kHeight);
}

int LargestDifference(const Pixels& a, const Pixels& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); i++) {
        const int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        largest = d > largest ? d : largest;
    }
    return largest;
}

int PixelsChanged(const Pixels& a, const Pixels& b) {
    int changed = 0;
    for (size_t i = 0; i < a.size(); i += 3) {
        changed += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
    }
    return changed;
}

struct PanelWindow {
    const char* what;
    ImVec2 place, size;
};

const PanelWindow kWindows[] = {
    {"in the sidebar, beside the scene", {8, 8}, {330, 300}},
    {"reaching over the scene", {250, 120}, {300, 260}},
};

}  // namespace

class PanelLayerGLTest : public GlContextTest {
protected:
    static Pixels ReadFrame() {
        glReadBuffer(GL_BACK);
        return ReadRgb(kWidth, kHeight);
    }

    void SetUp() override {
        GlContextTest::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(kWidth, kHeight);
        ImGui::StyleColorsDark();
        ImGui::GetStyle().WindowRounding = 0.0f;
        ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330 core"));
        ASSERT_TRUE(CreatePanelLayer());
    }
    void TearDown() override {
        DestroyPanelLayer();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
    }

    // One frame of ImGui's with a window of what the panel shows: text,
    // a header, a slider, a checkbox and buttons, in ImGui's colours.
    static ImDrawData* BuildFrame(const PanelWindow& window) {
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(window.place, ImGuiCond_Always);
        ImGui::SetNextWindowSize(window.size, ImGuiCond_Always);
        ImGui::Begin("Lighting lab", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
        ImGui::SetNextItemOpen(true);
        if (ImGui::CollapsingHeader("Light 1")) {
            static float shininess = 0.4f;
            static bool on = true;
            ImGui::SliderFloat("shininess", &shininess, 0.0f, 1.0f);
            ImGui::Checkbox("specular", &on);
        }
        ImGui::TextUnformatted("N.L 0.31, spot 0: only ambient is left");
        ImGui::Button("Save picture");
        ImGui::SameLine();
        ImGui::Button("Reset");
        ImGui::End();
        ImGui::Render();
        return ImGui::GetDrawData();
    }
};

TEST_F(PanelLayerGLTest, LaysOverTheFrameWhatImGuiDrawsThere) {
    for (const PanelWindow& window : kWindows) {
        SCOPED_TRACE(window.what);
        ForgetPanelPixels();
        ImDrawData* data = BuildFrame(window);

        DrawFrameBeneath();
        const Pixels beneath = ReadFrame();
        ImGui_ImplOpenGL3_RenderDrawData(data);
        const Pixels drawnByImGui = ReadFrame();

        DrawFrameBeneath();
        DrawPanelLayer(data, kWidth, kHeight);
        const Pixels laidOver = ReadFrame();

        // A next frame with no frame of ImGui's: the kept pixels.
        DrawFrameBeneath();
        ASSERT_TRUE(CompositeCachedPanel(kWidth, kHeight));
        const Pixels fromTheCache = ReadFrame();
        EXPECT_EQ(GL_NO_ERROR, glGetError());

        // The window is there at all: most of its 300-odd by 260-odd pixels
        // changed.
        EXPECT_GT(PixelsChanged(beneath, drawnByImGui), 260 * 300 / 2);
        EXPECT_LE(LargestDifference(drawnByImGui, laidOver), kTolerance);
        EXPECT_LE(LargestDifference(drawnByImGui, fromTheCache), kTolerance);
    }
}

TEST_F(PanelLayerGLTest, KeepsNoPixelsForAnotherSize) {
    DrawFrameBeneath();
    DrawPanelLayer(BuildFrame(kWindows[0]), kWidth, kHeight);
    EXPECT_TRUE(CompositeCachedPanel(kWidth, kHeight));
    EXPECT_FALSE(CompositeCachedPanel(kWidth - 1, kHeight));
    ForgetPanelPixels();
    EXPECT_FALSE(CompositeCachedPanel(kWidth, kHeight));
}

// A frame in which ImGui draws nothing, as the first one of a window it has
// yet to lay out, leaves the frame as the scene drew it; one that drew the
// window is said to hold the panel.
TEST_F(PanelLayerGLTest, AFrameOfNothingLaysNothingOver) {
    ForgetPanelPixels();
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImGui::Render();
    ImDrawData* nothing = ImGui::GetDrawData();
    DrawFrameBeneath();
    const Pixels beneath = ReadFrame();
    DrawPanelLayer(nothing, kWidth, kHeight);
    EXPECT_EQ(0, PixelsChanged(beneath, ReadFrame()));
    EXPECT_FALSE(PanelLayerHoldsPanel());

    DrawFrameBeneath();
    DrawPanelLayer(BuildFrame(kWindows[0]), kWidth, kHeight);
    EXPECT_GT(PixelsChanged(beneath, ReadFrame()), 330 * 300 / 2);
    EXPECT_TRUE(PanelLayerHoldsPanel());
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}
