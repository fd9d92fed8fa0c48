// The panel's Plots section, last and folded at first: the specular lobe
// at the probe, polar and Cartesian, and each light's attenuation and spot
// falloff, with a row of buttons under each plot that saves it as SVG and
// as CSV, and what the last save did at the top. Folded, it computes and draws nothing; unfolded, its curves are
// the ones CurrentProbePlots keeps, built again only when what they show
// changed.
#include "lab/PanelParts.h"

#include <imgui.h>

#include <string>

#include "lab/NewFile.h"
#include "lab/PanelPlotView.h"
#include "lab/ProbePlots.h"
#include "plot/PlotWriters.h"

namespace {

struct PlotsView {
    int lobeLight = 0;  // whose plane of incidence the lobe is drawn in
    std::string said;   // what the last save wrote, or why it could not
    bool saidIsError = false;
};

PlotsView view;

// The drawing areas' heights: the polar lobe is a half disc, twice as wide
// as high; the curves against a number get a little more.
constexpr float kPolarHeight = 150.0f;
constexpr float kCurveHeight = 120.0f;

bool WriteText(std::FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

void Save(const std::string& stem, const std::string& extension, const std::string& text) {
    const std::string name = SaveNewFile(stem, extension, [&](std::FILE* f) { return WriteText(f, text); }, &view.said);
    view.saidIsError = name.empty();
}

// The plot, and its two save buttons: files orvanel-STEM-TIME.svg and .csv.
void SavablePlot(const Plot& plot, const std::string& stem, float height) {
    ImGui::PushID(stem.c_str());
    PlotView(plot, height);
    if (ImGui::SmallButton("Save SVG")) {
        Save("orvanel-" + stem, ".svg", PlotSvg(plot));
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("Save CSV")) {
        Save("orvanel-" + stem, ".csv", PlotCsv(plot));
    }
    ImGui::PopID();
    ImGui::Spacing();
}

// What the last save wrote, or why it could not, at the section's top where
// it shows whatever the section's length; two lines are kept for it, so
// that the first save moves no button below.
void SaveStatus() {
    const float top = ImGui::GetCursorPosY();
    const float room = 2.0f * ImGui::GetTextLineHeightWithSpacing();
    const bool error = view.saidIsError;
    if (error) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.35f, 0.3f, 1.0f));
    }
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(view.said.empty() ? "Each plot's buttons save it in the working folder, where "
                                               "screenshots go."
                                             : view.said.c_str());
    ImGui::PopTextWrapPos();
    if (error) {
        ImGui::PopStyleColor();
    }
    const float used = ImGui::GetCursorPosY() - top;
    if (used < room) {
        ImGui::Dummy(ImVec2(0.0f, room - used - ImGui::GetStyle().ItemSpacing.y));
    }
}

void LobeLightChoice(int lights) {
    if (lights < 2) {
        return;
    }
    ImGui::TextUnformatted("Lobe for light");
    for (int i = 0; i < lights; i++) {
        ImGui::SameLine();
        ImGui::RadioButton(std::to_string(i + 1).c_str(), &view.lobeLight, i);
    }
}

}  // namespace

void PlotsSection() {
    if (!ImGui::CollapsingHeader("Plots")) {
        return;
    }
    const ProbePlots& plots = CurrentProbePlots(view.lobeLight);
    SaveStatus();
    LobeLightChoice(static_cast<int>(plots.input.lights.size()));
    if (plots.probed) {
        SavablePlot(plots.lobe.polar, "lobe-polar", kPolarHeight);
        SavablePlot(plots.lobe.cartesian, "lobe", kCurveHeight);
    } else {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted("Place the probe on a sphere (click the scene) to plot the lobe there and mark "
                               "its distance and angle on the curves below.");
        ImGui::PopTextWrapPos();
    }
    for (std::size_t i = 0; i < plots.attenuation.size(); i++) {
        const std::string light = "light" + std::to_string(i + 1);
        SavablePlot(plots.attenuation[i], light + "-attenuation", kCurveHeight);
        SavablePlot(plots.spot[i], light + "-spot", kCurveHeight);
    }
}
