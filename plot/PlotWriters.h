// A plot's two files: SVG, a standalone vector picture for a report, and
// CSV, its points for a spreadsheet. Both hold every point of every series
// and every mark, not a resampling: the picture at a thousandth of a pixel,
// the CSV at full precision, so that it reads back as the plot's own numbers.
#pragma once

#include <string>

#include "plot/Plot.h"

// The picture: a title, axes with ticks and their labels, a legend, each
// series one path through all its points (broken where a value is not
// finite) and each mark a circle with its name. The axes' ranges span the
// clipping rectangle "area" exactly; a polar plot's two axes share one
// scale.
std::string PlotSvg(const Plot& plot);

// A header "kind,name,x,y", then one row per point of each series in order
// ("point", the series' name) and one per mark ("mark", its name). A name
// with a comma, a quote or a line break is quoted, its quotes doubled.
std::string PlotCsv(const Plot& plot);

// Writes text to the file at path (UTF-8), replacing it; false, with a
// message that names the path, when it cannot be written whole.
bool SavePlotFile(const std::string& path, const std::string& text);
