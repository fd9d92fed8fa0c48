// The panel's widgets, made from the settings table: a widget for each
// setting by its type, grouped by its section in the table's order, the
// lights' settings under one header a light for the lights in use; the
// lessons and the probe's table in the Explain section; the buttons under
// them all. Each change goes to the settings model, as a key's does.
#include "lab/PanelParts.h"

#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "lab/Explain.h"
#include "lab/Lab.h"
#include "lab/NumberText.h"
#include "lab/Panel.h"
#include "lab/PanelProbe.h"
#include "lab/Presets.h"
#include "lab/Settings.h"
#include "messages/Messages.h"
#include "scene/Scene.h"

namespace {

// ImGui edits floats. A field it changed holds what was typed, or where a
// slider stopped, as the float's shortest text: as a double it is that
// text's number (0.07), not the float's (0.070000000298...), which the
// command line would print. A field it left keeps its double as it was.
double Edited(float f, double stored) { return f == static_cast<float>(stored) ? stored : TypedDouble(f); }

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
            // On a point of the scene, the divider is placed on the picture;
            // a fraction's slider would move it off its point.
            if (setting.sceneMax > 0.0 && value.v[1] == kPointInScene) {
                ImGui::TextWrapped("%s at x = %.4f of the scene: drag it on the picture", setting.label, value.v[0]);
                break;
            }
            changed = ImGui::SliderFloat(setting.label, &f[0], static_cast<float>(setting.min),
                                         static_cast<float>(setting.max), "%.3f",
                                         setting.logarithmic ? ImGuiSliderFlags_Logarithmic : 0);
            value.v[0] = Edited(f[0], value.v[0]);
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
                if (value.v[0] == kPointInScene) {
                    ImGui::Text("Probe at %.4f, %.4f (scene)", value.v[1], value.v[2]);
                } else {
                    ImGui::Text("Probe at %d, %d (pixels)", static_cast<int>(value.v[1]),
                                static_cast<int>(value.v[2]));
                }
                ImGui::SameLine();
                changed = ImGui::SmallButton("Remove");
                value.v[0] = changed ? kPointOff : value.v[0];
            }
            break;
        case SettingType::kText: {
            // Given on the command line (--set); here it is shown, in a
            // field of a row's height whose text can be copied.
            std::string shown = value.text.empty() ? "(none)" : value.text;
            ImGui::InputText(setting.label, shown.data(), shown.size() + 1, ImGuiInputTextFlags_ReadOnly);
            break;
        }
    }
    if (setting.type == SettingType::kColor || setting.type == SettingType::kTriple) {
        for (int i = 0; i < 3; i++) {
            value.v[i] = Edited(f[i], value.v[i]);
        }
    }
    if (setting.help[0] != '\0' && ImGui::IsItemHovered()) {
        ImGui::SetTooltip("%s", setting.help);
    }
    if (!inEffect) {
        ImGui::EndDisabled();
    }
    if (changed) {
        ChangeSetting(setting, value);
    }
    ImGui::PopID();
}

// The lessons: choosing one applies it, and the chosen one's caption (the
// start's --preset too) says what to look at.
void Lessons() {
    const Preset* chosen = ChosenLesson();
    if (ImGui::BeginCombo("Lesson", chosen != nullptr ? chosen->name : "(choose one)")) {
        for (const Preset& preset : Presets()) {
            if (ImGui::Selectable(preset.name, chosen == &preset)) {
                std::string error;
                ApplyPreset(preset, &error);  // the table's pairs are all accepted: a test holds them to it
            }
        }
        ImGui::EndCombo();
    }
    if (chosen != nullptr) {
        ImGui::PushTextWrapPos(0.0f);  // at the sidebar's edge
        ImGui::TextUnformatted(chosen->caption);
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
    ProbeTable(lines);
    if (ImGui::Button("Print")) {
        PrintProbeAgain();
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

}  // namespace

void SettingsWidgets() {
    ImGui::PushItemWidth(-LabelRoom());
    for (const char* section : SettingSections()) {
        Section(section);
    }
    ImGui::PopItemWidth();
}

void PanelButtons(GLFWwindow* window) {
    if (ImGui::Button("Save picture")) {
        theLab.screenshotRequested = true;  // the next frame, without the panel
    }
    ImGui::SameLine();
    if (ImGui::Button("Reset")) {
        ResetToStart();
    }
    ImGui::SameLine();
    if (ImGui::Button("Copy command line")) {
        RunShape shape;
        glfwGetWindowSize(window, &shape.width, &shape.height);
        if (theLab.windowFollowsDisplay) {
            float xscale = 1.0f, yscale = 1.0f;
            glfwGetWindowContentScale(window, &xscale, &yscale);
            shape.width = AskedWindowSide(shape.width, xscale);
            shape.height = AskedWindowSide(shape.height, yscale);
        }
        shape.shaderFile = theScene.shaderFile;
        shape.panel = PanelShown();
        const std::string line = CommandLineFor(shape);
        glfwSetClipboardString(window, line.c_str());
        ReportNote(line + "\n");
    }
}
