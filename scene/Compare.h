// A comparison: two states of the scene in one picture. The left side is
// drawn as the scene state is, the right with one setting the other way; a
// divider of one pixel stands between them and a label at the top of each
// names the state it shows. Each way of comparing is one entry of a table,
// which the setting's words, the drawing and the labels all read.
#pragma once

#include <cstddef>

#include "lighting/DurEdodu.h"
#include "scene/SceneState.h"

// What a side of the picture is drawn from: the few fields of the scene
// state in which the two sides may differ.
struct SceneView {
    bool useGouraud = true;
    bool flat = false;  // the meshes by their faces
    phGlobal global;
};

// The view of the scene state as it is.
SceneView StateView(const SceneState& s);

// One way of comparing: the word that names it, the state a side's view is
// in (which of its two labels it bears), the view turned to the other
// state, and the labels. The first entry compares nothing.
struct CompareMode {
    const char* word;
    bool (*second)(const SceneView& view);  // labels[1] names the view's state, else labels[0]
    void (*turn)(SceneView* view);          // the one setting the other way
    const char* labels[2];
};

const CompareMode* CompareModes();
std::size_t CompareModeCount();

// The divider's range as a fraction of the scene's width: a side never
// shrinks to nothing, and the divider stays where the pointer can take it.
constexpr double kDividerMin = 0.05;
constexpr double kDividerMax = 0.95;

// The comparison shown, program-wide: which table entry, where the divider
// stands, and whether the pointer holds it.
struct Comparison {
    int mode = 0;           // an entry of CompareModes(); 0 draws the scene once
    // The divider's place: a fraction of the scene's width, or, atInScene,
    // the x of the scene's plane (eye space) it passes through, which keeps
    // it on the same point of the scene however the scene is framed.
    double at = 0.5;
    bool atInScene = false;
    bool dividerHeld = false;  // the pointer drags the divider: it shows brighter
};

extern Comparison theComparison;

// The comparison's entry, held to the table.
const CompareMode& ModeOf(const Comparison& c);
// Whether the picture shows two sides: an entry beyond the first.
bool Comparing(const Comparison& c);

enum class CompareSide { kLeft, kRight };

// The divider's column in a picture whose scene spans width × height
// pixels from column left: the right side starts there, under the
// divider's pixel. A point of the scene is held to the fraction's range.
int DividerColumn(const Comparison& c, int left, int width, int height);
// The point of the scene's plane (its x) that a divider dragged to column x
// of a scene width × height pixels stands on: the centre of the column it
// would be drawn on, held to the fraction's range, so that the point stored
// is the one shown.
double DividerPlaneX(int x, int width, int height);
// Which side pixel column x belongs to; the left while nothing is compared.
CompareSide SideAtPixel(const Comparison& c, int x, int left, int width, int height);
// The state a side shows.
SceneView SideView(const SceneState& s, const Comparison& c, CompareSide side);
// The state drawn at pixel column x.
SceneView ViewAtPixel(const SceneState& s, const Comparison& c, int x, int left, int width, int height);
// A side's label, the name of the state it shows; "" while nothing is compared.
const char* SideLabel(const SceneState& s, const Comparison& c, CompareSide side);
