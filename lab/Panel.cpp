// The desktop's panel (the seam lab/Panel.h), a Dear ImGui window in a
// sidebar over the scene: its life cycle. ImGui and its OpenGL objects are
// made when it is first shown and go with DestroyPanel; in between, ImGui
// builds a frame only when something may have changed, from the parts in
// PanelParts.h, and the panel's layer (PanelLayer.h) lays its pixels over
// the scene.
#include "lab/Panel.h"

#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>  // ClosePopupToLevel

#include <algorithm>
#include <cmath>

#include "lab/Lab.h"
#include "lab/PanelLayer.h"
#include "lab/PanelParts.h"

namespace {

struct PanelState {
    bool created = false;
    bool shown = false;
    bool closePopups = false;  // Escape while a popup was open: the next frame closes it
    // ImGui's frames still to build after the last event, and the lab's
    // version the last one showed.
    int buildFrames = 0;
    unsigned builtVersion = 0;
    // The monitor's content scale when the panel was made (GLFW's, from
    // Windows' display scale or X's Xft.dpi): its text and its sidebar grow
    // by it, so that at 150 % or 200 % the panel reads as it does at 100 %.
    float scale = 1.0f;
};

// How many frames ImGui builds after an event: a click takes two (the
// button down, then up), a popup or a section that opens one or two more
// to lay itself out.
const int kPanelBuildFrames = 6;

PanelState panel;

void CreatePanel(GLFWwindow* window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the program writes no files of its own
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 0.0f;
    float xscale = 1.0f, yscale = 1.0f;
    glfwGetWindowContentScale(window, &xscale, &yscale);
    panel.scale = std::clamp(std::max(xscale, yscale), 0.5f, 4.0f);
    if (panel.scale != 1.0f) {
        // ImGui's own font drawn at the scaled size rather than stretched.
        ImFontConfig font;
        font.SizePixels = 13.0f * panel.scale;
        io.Fonts->AddFontDefault(&font);
        ImGui::GetStyle().ScaleAllSizes(panel.scale);
    }
    // The backend chains the program's own callbacks: keys still reach it.
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    CreatePanelLayer();  // without it, the panel is not drawn; its message says why
    panel.created = true;
    ListenToMessages();
}

}  // namespace

void TogglePanel(GLFWwindow* window) {
    if (!panel.created) {
        CreatePanel(window);
    }
    panel.shown = !panel.shown;
    if (panel.shown) {
        ForgetHiddenClicks();
    }
    panel.buildFrames = kPanelBuildFrames;
    ForgetPanelPixels();
    RestartReadout();
}

bool PanelShown() { return panel.shown; }

int PanelSidebarWidth(int framebufferWidth) {
    const int sidebar = static_cast<int>(std::lround(kPanelSidebar * panel.scale));
    return panel.shown ? std::min(sidebar, framebufferWidth / 2) : 0;
}

// ImGui's WantCaptureKeyboard is worked out when a frame begins, so right
// after a field's editing ends it still says the keys are ImGui's until the
// next frame; whether an item is active says it as of now.
bool PanelWantsKeyboard() { return panel.shown && ImGui::IsAnyItemActive(); }

// A colour picker or another popup is open: Escape is for closing it, as
// in any other program, not for ending this one.
bool PanelHoldsEscape() {
    if (!panel.shown || !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) {
        return false;
    }
    panel.closePopups = true;
    return true;
}

void DrawPanel(GLFWwindow* window, int width, int height) {
    if (!panel.shown) {
        return;
    }
    const double now = glfwGetTime();
    MeasureFrame(now);
    const bool quiet = panel.buildFrames == 0 && !ReadoutDue(now) && theLab.version == panel.builtVersion &&
                       !ImGui::IsAnyItemActive();
    if (quiet && CompositeCachedPanel(width, height)) {
        return;
    }
    panel.buildFrames = panel.buildFrames > 0 ? panel.buildFrames - 1 : 0;
    panel.builtVersion = theLab.version;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    DropHiddenPresses(window);
    ImGui::NewFrame();
    // The sidebar's width, and as tall as what it holds up to the window's
    // height, where what does not fit scrolls: the fewer pixels it covers,
    // the less laying it over the scene costs each frame.
    const float margin = std::round(kPanelMargin * panel.scale);
    const float panelWidth = static_cast<float>(PanelSidebarWidth(width)) - 2.0f * margin;
    ImGui::SetNextWindowPos(ImVec2(margin, margin), ImGuiCond_Always);
    ImGui::SetNextWindowSizeConstraints(ImVec2(panelWidth, 0.0f),
                                        ImVec2(panelWidth, static_cast<float>(height) - 2.0f * margin));
    TakeSceneInput(width, height);
    ImGui::Begin("Lighting lab (F1 hides it)", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    if (panel.closePopups) {
        ImGui::ClosePopupToLevel(0, true);
        panel.closePopups = false;
    }
    SettingsWidgets();
    Readout(window);
    PanelButtons(window);
    ShaderStatus();
    PlotsSection();  // last of the controls, so that opening it moves none above it
    LastSaid();
    ImGui::End();
    ImGui::Render();
    DrawPanelLayer(ImGui::GetDrawData(), width, height);
}

void NotePanelInput() { panel.buildFrames = kPanelBuildFrames; }

void DestroyPanel() {
    if (!panel.created) {
        return;
    }
    StopListening();
    DestroyPanelLayer();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    panel = PanelState();
}
