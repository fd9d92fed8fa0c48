// The panel's widgets, made from the settings table: a widget for each
// setting by its type, grouped by its section in the table's order, the
// lights' settings under one header a light for the lights in use. Its
// pixels reach the frame through the panel's layer (PanelLayer.h).
#include "lab/Panel.h"

#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>  // ClosePopupToLevel

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lab/Explain.h"
#include "scene/Framing.h"
#include "lab/Lab.h"
#include "lab/PanelLayer.h"
#include "lab/Presets.h"
#include "scene/ProbeOverlay.h"
#include "scene/Scene.h"
#include "lab/Settings.h"
#include "messages/Messages.h"

namespace {

const double kReadoutPeriod = 0.25;  // seconds between two refreshes of the readout

// The sidebar: the panel's window 330 pixels wide, 8 pixels from the
// window's edges and from the scene; never more than half the window.
const int kPanelMargin = 8;
const int kPanelWidth = 330;

struct PanelState {
    bool created = false;
    bool shown = false;
    bool closePopups = false;  // Escape while a popup was open: the next frame closes it
    // The frame time: the mean of the last 60 frames' intervals.
    double lastFrame = -1.0;
    double intervals[60] = {};
    int intervalCount = 0;
    int nextInterval = 0;
    // The readout's text, refreshed a few times a second.
    double readoutAt = -1.0;
    std::string readout;
    int lesson = -1;  // the lesson last chosen, whose caption shows; -1 for none
    // ImGui's frames still to build after the last event, and the lab's
    // version the last one showed.
    int buildFrames = 0;
    unsigned builtVersion = 0;
    // The last thing the program said while the panel was there: a failure
    // (in red) or a note of one line. A longer note is the probe's block,
    // which the panel shows in its own table.
    std::string said;
    bool saidIsError = false;
    MessageSink heardBefore;  // the sink the panel's listening replaced
};

// How many frames ImGui builds after an event: a click takes two (the
// button down, then up), a popup or a section that opens one or two more
// to lay itself out.
const int kPanelBuildFrames = 6;

PanelState panel;

// At most this many lines of what was said stand in the panel: a
// compiler's log can run to thousands.
const int kSaidLines = 4;

void Hear(void* /*user*/, MessageKind kind, std::string_view text) {
    const std::size_t feed = text.find('\n');
    const bool oneLine = feed == std::string_view::npos || feed + 1 == text.size();
    if (kind == MessageKind::kMessage || (kind == MessageKind::kNote && oneLine)) {
        panel.said = std::string(FirstLines(text, kSaidLines));
        panel.saidIsError = kind == MessageKind::kMessage;
        theLab.version++;
    }
    ReportTo(panel.heardBefore, kind, text);
}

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
    CreatePanelLayer();  // without it, the panel is not drawn; its message says why
    panel.created = true;
    panel.heardBefore = SetMessageSink(MessageSink{&Hear, nullptr});
}

void Widget(const Setting& setting) {
    SettingValue value = CurrentValue(setting);
    float f[3] = {static_cast<float>(value.v[0]), static_cast<float>(value.v[1]), static_cast<float>(value.v[2])};
    bool changed = false;
    const bool inEffect = setting.inEffect == nullptr || setting.inEffect(theScene, setting.light);
    ImGui::PushID(setting.name.c_str());
    if (!inEffect) {
        ImGui::BeginDisabled();
    }
    switch (setting.type) {
        case SettingType::kSwitch: {
            bool on = value.v[0] != 0.0;
            changed = ImGui::Checkbox(setting.label, &on);
            value.v[0] = on ? 1.0 : 0.0;
            break;
        }
        case SettingType::kChoice: {
            int k = static_cast<int>(value.v[0]);
            for (std::size_t i = 0; i < setting.words.size(); i++) {
                if (i > 0) {
                    ImGui::SameLine();
                }
                changed = ImGui::RadioButton(setting.words[i], &k, static_cast<int>(i)) || changed;
            }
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
        case SettingType::kPoint:
            // Placed by a click on the scene; here it is shown and removed.
            if (value.v[0] == 0.0) {
                ImGui::TextUnformatted("Probe: off. Click the scene to place it.");
            } else {
                ImGui::Text("Probe at %d, %d (pixels)", static_cast<int>(value.v[1]), static_cast<int>(value.v[2]));
                ImGui::SameLine();
                changed = ImGui::SmallButton("Remove");
                value.v[0] = changed ? 0.0 : 1.0;
            }
            break;
    }
    if (setting.type == SettingType::kColor || setting.type == SettingType::kTriple) {
        for (int i = 0; i < 3; i++) {
            value.v[i] = f[i];
        }
    }
    if (!inEffect) {
        ImGui::EndDisabled();
    }
    if (changed) {
        ChangeSetting(setting, value);
    }
    ImGui::PopID();
}

// The lessons: choosing one applies it, and its caption says what to look at.
void Lessons() {
    const std::vector<Preset>& presets = Presets();
    const char* shown = panel.lesson >= 0 ? presets[static_cast<std::size_t>(panel.lesson)].name : "(choose one)";
    if (ImGui::BeginCombo("Lesson", shown)) {
        for (std::size_t i = 0; i < presets.size(); i++) {
            if (ImGui::Selectable(presets[i].name, panel.lesson == static_cast<int>(i))) {
                std::string error;
                if (ApplyPreset(presets[i], &error)) {
                    panel.lesson = static_cast<int>(i);
                }
            }
        }
        ImGui::EndCombo();
    }
    if (panel.lesson >= 0) {
        ImGui::PushTextWrapPos(0.0f);  // at the sidebar's edge
        ImGui::TextUnformatted(presets[static_cast<std::size_t>(panel.lesson)].caption);
        ImGui::PopTextWrapPos();
    }
}

// The probe's block as a small table of names and values, and a button
// that prints it again.
void ExplainSection() {
    Lessons();
    const std::vector<std::string>& lines = ProbeLines();
    if (lines.empty()) {
        return;
    }
    ImGui::TextUnformatted(lines[0].c_str());
    if (ImGui::BeginTable("probe", 2, ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg)) {
        for (std::size_t i = 1; i < lines.size(); i++) {
            const std::size_t equals = lines[i].find(" = ");
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::TextUnformatted(lines[i].substr(0, equals).c_str());
            ImGui::TableSetColumnIndex(1);
            ImGui::TextUnformatted(equals == std::string::npos ? "" : lines[i].c_str() + equals + 3);
        }
        ImGui::EndTable();
    }
    // The arrows' legend, in their colours.
    const auto key = [](const float* c, const char* text) {
        ImGui::TextColored(ImVec4(c[0], c[1], c[2], 1.0f), "%s", text);
        ImGui::SameLine();
    };
    key(kProbeNormalColor, "N normal");
    key(kProbeViewColor, "V viewer");
    key(kProbeReflectedColor, theScene.sceneGlobal.UseHalfwayVector ? "H halfway" : "R reflected");
    ImGui::TextUnformatted("L in its light's colour");
    if (ImGui::Button("Print")) {
        PrintProbeAgain();
    }
}

// With a comparison on, the divider can be dragged: a press within 4 pixels
// of it takes it (and places no probe), and the pointer moves it until the
// button comes up. True while the pointer is the divider's. The scene, and
// so the divider's range, lies right of the sidebar.
bool DragDivider() {
    const ImGuiIO& io = ImGui::GetIO();
    const float left = static_cast<float>(PanelSidebarWidth(static_cast<int>(io.DisplaySize.x)));
    const float width = io.DisplaySize.x - left;
    if (theScene.compare == 0 || width <= 0.0f) {
        theScene.dividerHeld = false;
        return false;
    }
    if (!theScene.dividerHeld) {
        const float split = left + std::round(width * static_cast<float>(theScene.compareAt));
        if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left) || io.WantCaptureMouse ||
            std::fabs(io.MousePos.x - split) > 4.0f) {
            return false;
        }
        theScene.dividerHeld = true;
        return true;
    }
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        theScene.dividerHeld = false;
        return true;
    }
    const Setting* at = FindSetting("compare.at");
    if (at != nullptr) {
        SettingValue value;
        value.v[0] = (io.MousePos.x - left) / width;  // held to 0.05 ... 0.95
        ChangeSetting(*at, value);
    }
    return true;
}

// A click on the scene, not on the panel, places the probe on the point
// under it. The probe's pixel is the window's without the sidebar, as the
// program draws it with the panel hidden: the point it names stays the same
// when F1 frames the scene in the whole window again.
void PlaceProbeOnClick(int width, int height) {
    const ImGuiIO& io = ImGui::GetIO();
    const int side = PanelSidebarWidth(width);
    const int x = static_cast<int>(io.MousePos.x * io.DisplayFramebufferScale.x);
    const int y = static_cast<int>(io.MousePos.y * io.DisplayFramebufferScale.y);
    if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left) || io.WantCaptureMouse || x < side || y < 0) {
        return;
    }
    const Setting* probe = FindSetting("probe");
    if (probe != nullptr) {
        SettingValue at;
        int wholeX = 0, wholeY = 0;
        PixelInFraming(x - side, y, width - side, height, width, height, &wholeX, &wholeY);
        at.v[0] = 1.0;
        at.v[1] = wholeX;
        at.v[2] = wholeY;
        ChangeSetting(*probe, at);
    }
}

// The room the widgets leave at their right for the longest label of a
// field, so that every label shows whole, in a light's node too; the table
// and the font never change, so it is measured once.
float LabelRoom() {
    static float room = 0.0f;
    if (room > 0.0f) {
        return room;
    }
    float widest = 0.0f;
    for (const Setting& setting : SettingsTable()) {
        if (setting.type != SettingType::kSwitch && setting.type != SettingType::kChoice) {
            widest = std::max(widest, ImGui::CalcTextSize(setting.label).x);
        }
    }
    room = widest + ImGui::GetStyle().ItemInnerSpacing.x;
    return room;
}

void Section(const char* section) {
    if (!ImGui::CollapsingHeader(section)) {
        return;
    }
    for (const Setting& setting : SettingsTable()) {
        if (setting.light < 0 && std::strcmp(setting.section, section) == 0) {
            Widget(setting);
        }
    }
    if (std::strcmp(section, "Explain") == 0) {
        ExplainSection();
        return;
    }
    if (std::strcmp(section, "Lights") != 0) {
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

// The frame time is the loop's while the light runs. A paused program draws
// only when something may have changed, and the time between two such
// frames is no frame time: it keeps what it last read, and the text stands
// still.
void MeasureFrame(double now) {
    if (!theScene.runAnimation) {
        panel.lastFrame = -1.0;
    } else {
        if (panel.lastFrame >= 0.0) {
            panel.intervals[panel.nextInterval] = now - panel.lastFrame;
            panel.nextInterval = (panel.nextInterval + 1) % 60;
            panel.intervalCount = panel.intervalCount < 60 ? panel.intervalCount + 1 : 60;
        }
        panel.lastFrame = now;
    }
}

bool ReadoutDue(double now) { return panel.readoutAt < 0.0 || now - panel.readoutAt >= kReadoutPeriod; }

void Readout(GLFWwindow* window) {
    const double now = glfwGetTime();
    if (ReadoutDue(now)) {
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

// A status line, wrapped, as a long log or command line must not widen the
// panel; what went wrong in red.
void StatusText(const std::string& text, bool error) {
    if (error) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.35f, 0.3f, 1.0f));
    }
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 24.0f);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    if (error) {
        ImGui::PopStyleColor();
    }
}

// The shaders' state: when they were loaded, or the first lines of the
// last reload's errors in red; and the button that reloads them (as F5).
void ShaderStatus() {
    StatusText(theLab.shaderStatus, theLab.shaderStatusIsError);
    if (ImGui::Button("Reload shaders (F5)")) {
        theLab.reloadRequested = true;  // before the next frame
    }
}

// What the program said last, under everything else, so that a line that
// comes and goes moves no control.
void LastSaid() {
    if (!panel.said.empty()) {
        StatusText(panel.said, panel.saidIsError);
    }
}

void Buttons(GLFWwindow* window) {
    if (ImGui::Button("Save picture")) {
        theLab.screenshotRequested = true;  // the next frame, without the panel
    }
    ImGui::SameLine();
    if (ImGui::Button("Reset")) {
        ResetSettings();
        panel.lesson = -1;
    }
    ImGui::SameLine();
    if (ImGui::Button("Copy command line")) {
        RunShape shape;
        glfwGetWindowSize(window, &shape.width, &shape.height);
        shape.shaderFile = theScene.shaderFile;
        shape.panel = panel.shown;
        const std::string line = CommandLineFor(shape);
        glfwSetClipboardString(window, line.c_str());
        ReportNote(line + "\n");
    }
}

}  // namespace

void TogglePanel(GLFWwindow* window) {
    if (!panel.created) {
        CreatePanel(window);
    }
    panel.shown = !panel.shown;
    panel.buildFrames = kPanelBuildFrames;
    ForgetPanelPixels();
    panel.lastFrame = -1.0;
    panel.intervalCount = 0;
    panel.readoutAt = -1.0;
}

bool PanelShown() { return panel.shown; }

int PanelSidebarWidth(int framebufferWidth) {
    return panel.shown ? std::min(kPanelWidth + 2 * kPanelMargin, framebufferWidth / 2) : 0;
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
    ImGui::NewFrame();
    // The sidebar's width, and as tall as what it holds up to the window's
    // height, where what does not fit scrolls: the fewer pixels it covers,
    // the less laying it over the scene costs each frame.
    const float margin = static_cast<float>(kPanelMargin);
    const float panelWidth = static_cast<float>(PanelSidebarWidth(width)) - 2.0f * margin;
    ImGui::SetNextWindowPos(ImVec2(margin, margin), ImGuiCond_Always);
    ImGui::SetNextWindowSizeConstraints(ImVec2(panelWidth, 0.0f),
                                        ImVec2(panelWidth, static_cast<float>(height) - 2.0f * margin));
    if (!DragDivider()) {
        PlaceProbeOnClick(width, height);
    }
    ImGui::Begin("Lighting lab (F1 hides it)", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    if (panel.closePopups) {
        ImGui::ClosePopupToLevel(0, true);
        panel.closePopups = false;
    }
    ImGui::PushItemWidth(-LabelRoom());
    for (const char* section : SettingSections()) {
        Section(section);
    }
    ImGui::PopItemWidth();
    Readout(window);
    Buttons(window);
    ShaderStatus();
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
    SetMessageSink(panel.heardBefore);
    DestroyPanelLayer();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    panel = PanelState();
}
