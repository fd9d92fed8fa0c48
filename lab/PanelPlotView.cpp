/*
 * Turns a plot's numbers into draw calls in the current ImGui window, keeping nothing from one
 * frame to the next. PlotView fixes the drawing area from the cursor and the window's width, and
 * Area derives from it the one map that axes, curves and marks share, so they stay in register.
 * The curves are drawn clipped to the frame, the marks after the clip is lifted. A series' index
 * picks its colour both for its curve and for its name under the plot, which is what ties the two
 * together.
 */
#include "lab/PanelPlotView.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Takes 0xRRGGBB and lets IM_COL32 pack the channels in ImGui's own order: 0xff9f1a becomes red
// 255, green 159, blue 26.
ImU32 Colour(unsigned rgb, int alpha = 255) {
    return IM_COL32((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, alpha);
}

// The drawing area in pixels and the affine map onto it, y upwards in the
// plot and downwards on the screen; a polar plot's two lengths share one
// scale, the area shrunk about its centre, as the SVG has it.
struct Area {
    ImVec2 min, max;
    double sx = 1.0, sy = 1.0, tx = 0.0, ty = 0.0;

    // An axis without length counts as 1 long, so the scales never divide by zero.
    static double Span(const PlotAxis& a) { return a.max > a.min ? a.max - a.min : 1.0; }
    static Area For(const Plot& plot, ImVec2 min, ImVec2 max) {
        Area a{min, max};
        a.sx = (max.x - min.x) / Span(plot.x);
        a.sy = (max.y - min.y) / Span(plot.y);
        if (plot.form == PlotForm::kPolar) {
            // The smaller scale fits both lengths: 2 by 1 units in 300 x 120 pixels give 150 and
            // 120, so the frame becomes 240 x 120.
            const double s = std::min(a.sx, a.sy);
            const float cx = (min.x + max.x) / 2.0f, cy = (min.y + max.y) / 2.0f;
            const float hw = static_cast<float>(s * Span(plot.x) / 2.0), hh = static_cast<float>(s * Span(plot.y) / 2.0);
            a.min = ImVec2(cx - hw, cy - hh);
            a.max = ImVec2(cx + hw, cy + hh);
            a.sx = a.sy = s;
        }
        // Computed after the polar shrink, since they rest on the final edges and scales: x from
        // -1 to 1 between pixels 100 and 300 gives sx = 100 and tx = 200, where x = 0 lands.
        a.tx = a.min.x - plot.x.min * a.sx;
        a.ty = a.max.y + plot.y.min * a.sy;
        return a;
    }
    // Held within ten thousand pixels: a curve towards infinity (an
    // attenuation without a constant) leaves the area almost upright, and
    // the clipping hides the rest, where floats far out would not draw.
    ImVec2 At(const PlotPoint& p) const {
        constexpr double kFar = 1.0e4;
        return ImVec2(static_cast<float>(std::clamp(tx + sx * p.x, -kFar, kFar)),
                      static_cast<float>(std::clamp(ty - sy * p.y, -kFar, kFar)));
    }
};

// The alignments are the shares of the text's size that lie left of and above the point: 0 starts
// there, 0.5 centres, 1 ends there.
void Tick(ImDrawList* draw, ImVec2 at, double value, float alignX, float alignY) {
    char text[32];
    // A rounding remainder or a negative zero would otherwise print as 1e-17 or -0.
    std::snprintf(text, sizeof text, "%g", std::fabs(value) < 1.0e-12 ? 0.0 : value);
    const ImVec2 size = ImGui::CalcTextSize(text);
    draw->AddText(ImVec2(at.x - alignX * size.x, at.y - alignY * size.y), Colour(0xb0b0b0), text);
}

void Axes(ImDrawList* draw, const Plot& plot, const Area& a) {
    draw->AddRect(a.min, a.max, Colour(0x808080));
    for (int i = 0; i <= 2; i++) {
        const double x = plot.x.min + (plot.x.max - plot.x.min) * i / 2.0;
        const double y = plot.y.min + (plot.y.max - plot.y.min) * i / 2.0;
        const ImVec2 px = a.At({x, plot.y.min}), py = a.At({plot.x.min, y});
        draw->AddLine(ImVec2(px.x, a.max.y), ImVec2(px.x, a.max.y + 3.0f), Colour(0x808080));
        // The share along the axis is also the alignment, so the end numbers stay within the
        // frame's width.
        Tick(draw, ImVec2(px.x, a.max.y + 3.0f), x, i / 2.0f, 0.0f);
        draw->AddLine(ImVec2(a.min.x - 3.0f, py.y), ImVec2(a.min.x, py.y), Colour(0x808080));
        Tick(draw, ImVec2(a.min.x - 4.0f, py.y), y, 1.0f, 0.5f);
    }
}

// One polyline for each run of finite points.
void Series(ImDrawList* draw, const PlotSeries& s, int index, const Area& a) {
    std::vector<ImVec2> run;
    run.reserve(s.points.size());
    const ImU32 colour = Colour(PanelSeriesColour(index), s.emphasised ? 255 : 190);
    const float thickness = s.emphasised ? 2.5f : 1.0f;
    const auto flush = [&] {
        if (run.size() > 1) {
            draw->AddPolyline(run.data(), static_cast<int>(run.size()), colour, 0, thickness);
        }
        run.clear();
    };
    for (const PlotPoint& p : s.points) {
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            run.push_back(a.At(p));
        } else {
            flush();
        }
    }
    // The last run has no gap after it to flush it.
    flush();
}

void Marks(ImDrawList* draw, const Plot& plot, const Area& a) {
    for (const PlotMark& m : plot.marks) {
        if (!std::isfinite(m.at.x) || !std::isfinite(m.at.y)) {
            continue;
        }
        const ImVec2 at = a.At(m.at);
        draw->AddCircleFilled(at, 3.5f, Colour(0xffffff));
        draw->AddCircle(at, 3.5f, Colour(0x000000));
        draw->AddText(ImVec2(at.x + 5.0f, at.y - 15.0f), Colour(0xffffff), m.name.c_str());
    }
}

}  // namespace

unsigned PanelSeriesColour(int series) {
    static const unsigned kColours[] = {0xff9f1a, 0x59b4ff, 0x6fd36f, 0xe070e0, 0xffe066, 0xff6060};
    // The remainder starts the colours over: series 6 looks like series 0.
    return kColours[static_cast<unsigned>(series) % (sizeof kColours / sizeof kColours[0])];
}

void PlotView(const Plot& plot, float height) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(plot.title.c_str());
    ImGui::PopTextWrapPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const float lineHeight = ImGui::GetTextLineHeight();
    // Room for the y axis's numbers on the left and the x axis's below.
    const ImVec2 min(origin.x + ImGui::CalcTextSize("0.00").x + 6.0f, origin.y + 4.0f);
    const ImVec2 max(origin.x + width - 8.0f, origin.y + height);
    // Draw list calls do not move ImGui's cursor; this reserves the area and the line of numbers
    // below it, so the origin is read before.
    ImGui::Dummy(ImVec2(width, height + lineHeight + 4.0f));
    const Area a = Area::For(plot, min, max);
    Axes(draw, plot, a);
    // Intersected with the window's own clipping, so a plot scrolled half out of view does not
    // paint outside it.
    draw->PushClipRect(a.min, a.max, true);
    for (std::size_t i = 0; i < plot.series.size(); i++) {
        Series(draw, plot.series[i], static_cast<int>(i), a);
    }
    draw->PopClipRect();
    Marks(draw, plot, a);
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextDisabled("%s", plot.x.label.c_str());
    ImGui::PopTextWrapPos();
    for (std::size_t i = 0; i < plot.series.size(); i++) {
        const unsigned c = PanelSeriesColour(static_cast<int>(i));
        ImGui::TextColored(ImVec4(((c >> 16) & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, (c & 0xff) / 255.0f, 1.0f),
                           plot.series[i].emphasised ? "[%s]" : "%s", plot.series[i].name.c_str());
    }
}
