// The probe's table in the panel's window at the smallest window, 800 x
// 600, whose sidebar gives it kPanelWidth pixels: for blocks of several
// kinds (a ring sphere under Gouraud with its note, a side of a
// comparison, the light's own sphere), nothing the table lays out reaches
// past the window's right edge, where ImGui would cut it. ImGui alone, with
// no renderer: what is measured is the layout.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>  // the window's widest item and its work area

#include <algorithm>
#include <string>
#include <vector>

#include "lab/Explain.h"
#include "lab/Panel.h"
#include "lab/PanelProbe.h"
#include "scene/Compare.h"
#include "scene/Framing.h"
#include "scene/Scene.h"

namespace {

const int kWidth = 800, kHeight = 600;

// The block of the probe at window pixel (x, y) of the scene as it starts,
// in the state of the comparison's side the pixel is on.
std::vector<std::string> BlockAt(int x, int y, const Comparison& c) {
    SetStartValues(theScene);
    theScene.projection = ProjectionFor(kWidth, kHeight);
    const ProbePoint probe = FindProbePoint(theScene, x, y, kWidth, kHeight);
    const unsigned char pixel[3] = {200, 96, 96};
    ProbeSide side;
    const CompareSide at = SideAtPixel(c, x, 0, kWidth, kHeight);
    side.view = SideView(theScene, c, at);
    if (Comparing(c)) {
        side.name = std::string(at == CompareSide::kLeft ? "left side: " : "right side: ") + SideLabel(theScene, c, at);
    }
    return ProbeBlock(x, y, probe, pixel, side);
}

}  // namespace

TEST(PanelProbeTableTest, AtTheSmallestWindowNothingIsCutAtTheRight) {
    Comparison none, halfway;
    halfway.mode = 2;
    const struct {
        const char* what;
        std::vector<std::string> lines;
    } blocks[] = {
        {"the red sphere's highlight under Gouraud", BlockAt(571, 299, none)},
        {"the right side of the halfway comparison", BlockAt(571, 299, halfway)},
        {"the light's own sphere", BlockAt(672, 299, none)},
    };
    for (const auto& block : blocks) {
        ASSERT_GT(block.lines.size(), 20u) << block.what << ": no sphere under the probe";
    }
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(static_cast<float>(kWidth), static_cast<float>(kHeight));
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* atlas = nullptr;
    int atlasWidth = 0, atlasHeight = 0;
    io.Fonts->GetTexDataAsRGBA32(&atlas, &atlasWidth, &atlasHeight);
    for (const auto& block : blocks) {
        // A table settles its columns' widths over its first frames.
        float widest = 0.0f, room = 0.0f, cut = 0.0f;
        for (int frame = 0; frame < 4; frame++) {
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(static_cast<float>(kPanelMargin), static_cast<float>(kPanelMargin)));
            ImGui::SetNextWindowSize(ImVec2(static_cast<float>(kPanelWidth), kHeight - 2.0f * kPanelMargin));
            ImGui::Begin(block.what, nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
            ProbeTable(block.lines);
            const ImGuiWindow* window = ImGui::GetCurrentWindow();
            widest = window->DC.CursorMaxPos.x;
            room = window->WorkRect.Max.x;
            // A cell's text reaches as far as its column's content does,
            // which the table clips at the column's edge.
            const ImGuiTable* table = ImGui::TableFindByID(ImGui::GetID("probe"));
            ASSERT_NE(nullptr, table) << block.what;
            cut = 0.0f;
            for (int c = 0; c < table->ColumnsCount; c++) {
                const ImGuiTableColumn& column = table->Columns[c];
                cut = std::max(cut, column.ContentMaxXUnfrozen - std::min(column.ClipRect.Max.x, room));
            }
            ImGui::End();
            ImGui::Render();
        }
        EXPECT_GT(room, 0.0f);
        EXPECT_LE(cut, 0.5f) << block.what << ": a cell's text is cut by " << cut << " pixels";
        EXPECT_LE(widest, room + 0.5f) << block.what << ": the table reaches " << widest - room
                                       << " pixels past the window's right edge";
    }
    ImGui::DestroyContext();
}
