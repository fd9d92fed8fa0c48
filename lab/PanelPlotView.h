// A plot (plot/Plot.h) drawn in the panel with ImGui's draw list: its
// title, a frame with the axes' ends and middles, every series a polyline
// (the emphasised one stronger), every mark a white dot with its name, and
// the series' names under it in their colours. The same points the SVG
// and CSV files hold.
#pragma once

#include "plot/Plot.h"

// The colour of series i in the panel, as 0xRRGGBB: bright on its dark
// ground, each unlike anything else the panel draws.
unsigned PanelSeriesColour(int series);

// Draws the plot at the cursor, as wide as the window's content and the
// drawing area this many pixels high.
void PlotView(const Plot& plot, float height);
