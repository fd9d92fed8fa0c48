// The panel's widgets, made from the settings table: a widget for each
// setting by its type, grouped by its section, the lights' settings under
// one header a light for the lights in use.
#include "Panel.h"

#include "GlApi.h"
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Lab.h"
#include "Scene.h"
#include "Settings.h"

namespace {

const char* const kSections[] = {"Shading", "Lights", "Motion", "Ring", "Mesh"};
const double kReadoutPeriod = 0.25;  // seconds between two refreshes of the readout

struct PanelState {
    bool created = false;
    bool shown = false;
    // The frame time: the mean of the last 60 frames' intervals.
    double lastFrame = -1.0;
    double intervals[60] = {};
    int intervalCount = 0;
    int nextInterval = 0;
    // The readout's text, refreshed a few times a second.
    double readoutAt = -1.0;
    std::string readout;
};

PanelState panel;

void CreatePanel(GLFWwindow* window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the program writes no files of its own
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 0.0f;
    // The backend chains the program's own callbacks: keys still reach it.
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    panel.created = true;
}

void Widget(const Setting& setting) {
    SettingValue value = CurrentValue(setting);
    float f[3] = {static_cast<float>(value.v[0]), static_cast<float>(value.v[1]), static_cast<float>(value.v[2])};
    bool changed = false;
    ImGui::PushID(setting.name.c_str());
    switch (setting.type) {
        case SettingType::kSwitch: {
            bool on = value.v[0] != 0.0;
            changed = ImGui::Checkbox(setting.label, &on);
            value.v[0] = on ? 1.0 : 0.0;
            break;
        }
        case SettingType::kChoice: {
            int k = value.v[0] != 0.0 ? 1 : 0;
            changed = ImGui::RadioButton(setting.words[0], &k, 0);
            ImGui::SameLine();
            changed = ImGui::RadioButton(setting.words[1], &k, 1) || changed;
            value.v[0] = k;
            break;
        }
        case SettingType::kInteger: {
            int k = static_cast<int>(value.v[0]);
            changed = ImGui::SliderInt(setting.label, &k, static_cast<int>(setting.min), static_cast<int>(setting.max));
            value.v[0] = k;
            break;
        }
        case SettingType::kReal:
            changed = ImGui::SliderFloat(setting.label, &f[0], static_cast<float>(setting.min),
                                         static_cast<float>(setting.max), "%.3f",
                                         setting.logarithmic ? ImGuiSliderFlags_Logarithmic : 0);
            value.v[0] = f[0];
            break;
        case SettingType::kColor:
            changed = ImGui::ColorEdit3(setting.label, f, ImGuiColorEditFlags_Float);
            break;
        case SettingType::kTriple:
            changed = ImGui::DragFloat3(setting.label, f, 0.01f, static_cast<float>(setting.min),
                                        static_cast<float>(setting.max), "%.3f");
            break;
    }
    if (setting.type == SettingType::kColor || setting.type == SettingType::kTriple) {
        for (int i = 0; i < 3; i++) {
            value.v[i] = f[i];
        }
    }
    if (changed) {
        ChangeSetting(setting, value);
    }
    ImGui::PopID();
}

void Section(const char* section) {
    if (!ImGui::CollapsingHeader(section)) {
        return;
    }
    for (const Setting& setting : SettingsTable()) {
        if (setting.light < 0 && std::string(setting.section) == section) {
            Widget(setting);
        }
    }
    if (std::string(section) != "Lights") {
        return;
    }
    for (int i = 0; i < theScene.sceneGlobal.NumLights; i++) {
        const std::string title = "Light " + std::to_string(i + 1);
        if (ImGui::TreeNode(title.c_str())) {
            for (const Setting& setting : SettingsTable()) {
                if (setting.light == i) {
                    Widget(setting);
                }
            }
            ImGui::TreePop();
        }
    }
}

void Readout(GLFWwindow* window) {
    const double now = glfwGetTime();
    if (panel.lastFrame >= 0.0) {
        panel.intervals[panel.nextInterval] = now - panel.lastFrame;
        panel.nextInterval = (panel.nextInterval + 1) % 60;
        panel.intervalCount = panel.intervalCount < 60 ? panel.intervalCount + 1 : 60;
    }
    panel.lastFrame = now;
    if (panel.readoutAt < 0.0 || now - panel.readoutAt >= kReadoutPeriod) {
        double sum = 0.0;
        for (int i = 0; i < panel.intervalCount; i++) {
            sum += panel.intervals[i];
        }
        int width = 0, height = 0;
        glfwGetWindowSize(window, &width, &height);
        char text[256];
        std::snprintf(text, sizeof text, "Frame %.2f ms\n%s\nWindow %d x %d, light at %.3f rad",
                      panel.intervalCount > 0 ? 1000.0 * sum / panel.intervalCount : 0.0,
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)), width, height,
                      theScene.lightAngle);
        panel.readout = text;
        panel.readoutAt = now;
    }
    ImGui::TextUnformatted(panel.readout.c_str());
}

void Buttons(GLFWwindow* window) {
    if (ImGui::Button("Save picture")) {
        theLab.screenshotRequested = true;  // the next frame, without the panel
    }
    ImGui::SameLine();
    if (ImGui::Button("Reset")) {
        ResetSettings();
    }
    ImGui::SameLine();
    if (ImGui::Button("Copy command line")) {
        std::string line = "Orvanel";
        for (const std::string& arg : SettingsArguments()) {
            line += " " + arg;
        }
        glfwSetClipboardString(window, line.c_str());
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

}  // namespace

void TogglePanel(GLFWwindow* window) {
    if (!panel.created) {
        CreatePanel(window);
    }
    panel.shown = !panel.shown;
    panel.lastFrame = -1.0;
    panel.intervalCount = 0;
    panel.readoutAt = -1.0;
}

bool PanelShown() { return panel.shown; }

bool PanelWantsKeyboard() { return panel.shown && ImGui::GetIO().WantCaptureKeyboard; }

void DrawPanel(GLFWwindow* window) {
    if (!panel.shown) {
        return;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 0), ImGuiCond_FirstUseEver);
    ImGui::Begin("Lighting lab (F1 hides it)", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    for (const char* section : kSections) {
        Section(section);
    }
    Readout(window);
    Buttons(window);
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DestroyPanel() {
    if (!panel.created) {
        return;
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    panel = PanelState();
}
