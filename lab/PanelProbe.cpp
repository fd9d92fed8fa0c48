#include "lab/PanelProbe.h"

#include <imgui.h>

#include "scene/ProbeOverlay.h"

namespace {

// A line wrapped at the right edge of what holds it: the window, or the
// table's cell.
void Wrapped(const char* text) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
}

// Whether the block explains a specular term by the halfway vector.
bool Halfway(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.compare(0, 5, "light") == 0 && line.find(".H = ") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The arrows' legend, in their colours, two to a line as the sidebar is
// narrow.
void Legend(bool halfway) {
    const auto key = [](const float* c, const char* text) {
        ImGui::TextColored(ImVec4(c[0], c[1], c[2], 1.0f), "%s", text);
    };
    key(kProbeNormalColor, "N normal");
    ImGui::SameLine();
    key(kProbeViewColor, "V viewer");
    key(kProbeReflectedColor, halfway ? "H halfway" : "R reflected");
    ImGui::SameLine();
    ImGui::TextUnformatted("L in its light's colour");
}

}  // namespace

void ProbeTable(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return;
    }
    Wrapped(lines[0].c_str());
    // The names keep their width; the values take what is left and wrap.
    if (ImGui::BeginTable("probe", 2, ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg)) {
        ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
        for (std::size_t i = 1; i < lines.size(); i++) {
            const std::size_t equals = lines[i].find(" = ");
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::TextUnformatted(lines[i].substr(0, equals).c_str());
            ImGui::TableSetColumnIndex(1);
            Wrapped(equals == std::string::npos ? "" : lines[i].c_str() + equals + 3);
        }
        ImGui::EndTable();
    }
    Legend(Halfway(lines));
}
