/*
 * Derives the views drawn on the two sides of a comparison, and where the divider between them
 * falls. A pixel column goes through DividerColumn to a side, and SideView copies the scene's
 * fields into a view and, for the right side only, lets the table entry flip its setting. The
 * scene state itself is only read, so both sides follow any change to it. Drawing and labels go
 * through the same SideView, which keeps a label in step with its picture.
 */
#include "scene/Compare.h"

#include <algorithm>
#include <cmath>

#include "scene/Framing.h"

Comparison theComparison;

namespace {

bool Phong(const SceneView& v) { return !v.useGouraud; }
void OtherProgram(SceneView* v) { v->useGouraud = !v->useGouraud; }
bool Flat(const SceneView& v) { return v.flat; }
// Flat shading draws with the Gouraud program, as shading=flat does.
void OtherFacets(SceneView* v) {
    v->flat = !v->flat;
    // Turning flat on forces Gouraud, so a smooth Phong view becomes flat and Gouraud. Turning it
    // off leaves useGouraud as it was: a flat Gouraud view becomes smooth Gouraud, not Phong.
    v->useGouraud = v->useGouraud || v->flat;
}
bool Halfway(const SceneView& v) { return v.global.UseHalfwayVector; }
void OtherSpecularVector(SceneView* v) { v->global.UseHalfwayVector = !v->global.UseHalfwayVector; }
bool Local(const SceneView& v) { return v.global.LocalViewer; }
void OtherViewer(SceneView* v) { v->global.LocalViewer = !v->global.LocalViewer; }

// The index is what Comparison::mode stores, so entry 0 must stay the one with null functions:
// ModeOf falls back to it.
const CompareMode kModes[] = {
    {"off", nullptr, nullptr, {"", ""}},
    {"shading", Phong, OtherProgram, {"GOURAUD", "PHONG"}},
    {"halfway", Halfway, OtherSpecularVector, {"REFLECTION", "HALFWAY"}},
    {"localviewer", Local, OtherViewer, {"INFINITE VIEWER", "LOCAL VIEWER"}},
    {"flat", Flat, OtherFacets, {"SMOOTH", "FLAT"}},
};

}  // namespace

SceneView StateView(const SceneState& s) {
    SceneView view;
    view.useGouraud = s.useGouraud;
    view.flat = s.shapes.flat;
    view.global = s.sceneGlobal;
    return view;
}

const CompareMode* CompareModes() { return kModes; }

std::size_t CompareModeCount() { return sizeof kModes / sizeof kModes[0]; }

const CompareMode& ModeOf(const Comparison& c) {
    const bool known = c.mode >= 0 && static_cast<std::size_t>(c.mode) < CompareModeCount();
    return kModes[known ? c.mode : 0];
}

bool Comparing(const Comparison& c) { return ModeOf(c).turn != nullptr; }

int DividerColumn(const Comparison& c, int left, int width, int height) {
    const auto column = [&](double fraction) { return left + static_cast<int>(std::lround(width * fraction)); };
    if (!c.atInScene) {
        return column(c.at);
    }
    // The pixel showing the point is the divider's own.
    int x = 0, y = 0;
    // PlaneToPixel counts from the scene's own left edge, hence left is added after. With left 100
    // and width 800 the result is held to columns 140 to 860.
    PlaneToPixel(c.at, 0.0, width, height, &x, &y);
    return std::max(column(kDividerMin), std::min(column(kDividerMax), left + x));
}

double DividerPlaneX(int x, int width, int height) {
    const int lowest = static_cast<int>(std::lround(width * kDividerMin));
    const int highest = static_cast<int>(std::lround(width * kDividerMax));
    double px = 0.0, py = 0.0;
    // Row 0 is arbitrary, since px doesn't depend on it. The centre of a column maps back to x +
    // 0.5 before PlaneToPixel floors it, so a small rounding error can't shift the divider by a
    // column.
    PixelToPlane(std::max(lowest, std::min(highest, x)), 0, width, height, &px, &py);
    return px;
}

CompareSide SideAtPixel(const Comparison& c, int x, int left, int width, int height) {
    if (!Comparing(c)) {
        return CompareSide::kLeft;
    }
    return x < DividerColumn(c, left, width, height) ? CompareSide::kLeft : CompareSide::kRight;
}

SceneView SideView(const SceneState& s, const Comparison& c, CompareSide side) {
    SceneView view = StateView(s);
    const CompareMode& mode = ModeOf(c);
    if (side == CompareSide::kRight && mode.turn != nullptr) {
        mode.turn(&view);
    }
    return view;
}

SceneView ViewAtPixel(const SceneState& s, const Comparison& c, int x, int left, int width, int height) {
    return SideView(s, c, SideAtPixel(c, x, left, width, height));
}

const char* SideLabel(const SceneState& s, const Comparison& c, CompareSide side) {
    const CompareMode& mode = ModeOf(c);
    // The first entry has no predicate to call, so this test must precede the lookup below.
    if (mode.second == nullptr) {
        return "";
    }
    return mode.labels[mode.second(SideView(s, c, side)) ? 1 : 0];
}
