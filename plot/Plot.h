// A plot as plain numbers: named series of (x, y) points, two axes with their
// ranges and labels, and marked points. The lighting plots build these
// (LightingPlots.h); a view draws them and the writers (PlotWriters.h) save
// them, so that the panel, the page and a saved file all show the same
// points. Nothing here knows how a plot is drawn.
#pragma once

#include <string>
#include <vector>

struct PlotPoint {
    double x = 0.0;
    double y = 0.0;
};

struct PlotSeries {
    std::string name;
    std::vector<PlotPoint> points;  // in drawing order
    bool emphasised = false;        // the one the picture uses now, drawn stronger
};

// A point picked out on a curve: the probe's own value.
struct PlotMark {
    std::string name;
    PlotPoint at;
    int series = -1;  // the series it lies on, or -1
};

struct PlotAxis {
    std::string label;
    double min = 0.0;
    double max = 1.0;
};

// A Cartesian plot scales its axes each to fit; a polar one has a length on
// both axes (a point is a direction scaled by a value), so both share one
// scale and a circle stays round.
enum class PlotForm { kCartesian, kPolar };

struct Plot {
    std::string title;
    PlotForm form = PlotForm::kCartesian;
    PlotAxis x;
    PlotAxis y;
    std::vector<PlotSeries> series;
    std::vector<PlotMark> marks;
};
