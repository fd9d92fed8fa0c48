// The writers read back: the SVG parsed as XML, its paths' data and its
// circles compared with where the axes put each point; the CSV parsed
// field by field, every number exactly. Names full of markup and
// separators must survive both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <tuple>

#include "messages/Messages.h"
#include "plot/LightingPlots.h"
#include "plot/PlotWriters.h"
#include "tests/plot/CsvReader.h"
#include "tests/plot/XmlReader.h"
#include "tests/support/TempFolder.h"

namespace {

// Holds the five characters that XML has predefined entities for, and also a comma and double
// quotes, which force a CSV field into quotes, so one name tries both writers.
const char* const kAwkward = "a<b> & \"c\", 'd'";

// A plot of each builder, and one with names to escape and a gap.
std::vector<std::pair<std::string, Plot>> Plots() {
    LobeInput lobe;
    lobe.L = {-1.0, 0.0, 1.0};
    lobe.V = {0.2, 0.1, 1.0};
    lobe.exponent = 32.0f;
    const LobePlots lobes = BuildLobePlots(lobe);
    phLight light;
    light.LinearAttenuation = 0.25f;
    light.SpotCosCutoff = 0.5f;
    light.SpotExponent = 3.0f;

    Plot awkward;
    awkward.title = std::string("title ") + kAwkward;
    awkward.x = {std::string("x ") + kAwkward, -2.0, 2.0};
    awkward.y = {"y, \"quoted\"", -1.0, 1.0};
    // The NAN among the six points breaks the first line once, so its path should hold five points
    // and two moves. 1.0 / 3.0 has no exact short decimal form, 1.0e30 lands so far outside the
    // axes that it is held at the pixel limit, and 1.0e-300 must come back from the CSV exactly.
    awkward.series = {{kAwkward, {{-2.0, -1.0}, {-1.0, 0.5}, {0.0, NAN}, {1.0, 1.0 / 3.0}, {1.5, 1.0e30}, {2.0, 1.0e-300}}, true},
                      {"line\nbreak", {{0.0, 0.0}, {1.0, -0.75}}, false}};
    awkward.marks = {{"&", {1.0, 1.0 / 3.0}, 0}, {"<mark>", {0.5, 0.5}, -1}};
    // The order matters: other tests take the awkward plot with back() and the cartesian lobe with
    // front().
    return {{"cartesian lobe", lobes.cartesian},
            {"polar lobe", lobes.polar},
            {"attenuation", BuildAttenuationPlot(light, 0, 4.0)},
            {"spot", BuildSpotPlot(light, 0, 30.0)},
            {"awkward", awkward}};
}

// A path's data as the writer writes it: "M x,y L x,y ...", a new "M"
// where a point that is not finite broke the line.
struct PathPoints {
    std::vector<PlotPoint> points;
    int moves = 0;
};
// Takes one command letter and one x,y pair per pass. "M 1,2 L 3,4 M 5,6" gives three points and
// moves = 2; the points share one list, so the count of moves is what tells how often the line was
// broken.
PathPoints ReadPathData(const std::string& d) {
    PathPoints out;
    const char* p = d.c_str();
    while (*p != '\0') {
        while (*p == ' ') {
            p++;
        }
        const char command = *p++;
        EXPECT_TRUE(command == 'M' || command == 'L') << "command " << command;
        out.moves += command == 'M';
        char* end = nullptr;
        // strtod skips leading spaces and leaves end on the first character it cannot use, which
        // must be the comma. y is read from one past it, and the search for the next command goes
        // on from where y ended.
        const double x = std::strtod(p, &end);
        EXPECT_EQ(*end, ',');
        const double y = std::strtod(end + 1, &end);
        EXPECT_NE(end, p) << "no number in " << d;
        out.points.push_back({x, y});
        p = end;
    }
    return out;
}

// Attribute gives an empty string for a missing key, which atof turns into 0.
double Number(const XmlElement& e, const char* attribute) { return std::atof(e.Attribute(attribute).c_str()); }

// The writer places points to a thousandth of a pixel and the area's
// corners as well, so a point read back lies within two thousandths of
// where the area and the axes put it.
constexpr double kPixel = 0.002;

// The linear map from plot numbers to pixels, rebuilt from the SVG's own clip rectangle and the
// plot's axis ranges, so the tests hard-code no layout.
struct PixelMap {
    double left = 0, bottom = 0, sx = 1, sy = 1;
    double xMin = 0, yMin = 0;

    static PixelMap Of(const XmlElement& area, const Plot& plot) {
        PixelMap m;
        m.left = Number(area, "x");
        // SVG's y grows downwards, so the lower edge, where the axis minimum sits, is y plus
        // height, and Apply subtracts from it.
        m.bottom = Number(area, "y") + Number(area, "height");
        m.sx = Number(area, "width") / (plot.x.max - plot.x.min);
        m.sy = Number(area, "height") / (plot.y.max - plot.y.min);
        m.xMin = plot.x.min;
        m.yMin = plot.y.min;
        return m;
    }
    // Points far off towards infinity are held a million pixels out.
    PlotPoint Apply(const PlotPoint& p) const {
        // The point {1.5, 1.0e30} gives a y of bottom minus roughly 1.0e30 * sy, which is held at
        // -1.0e6. A NaN would pass through the clamp, so callers give finite points.
        return {std::clamp(left + (p.x - xMin) * sx, -1.0e6, 1.0e6), std::clamp(bottom - (p.y - yMin) * sy, -1.0e6, 1.0e6)};
    }
};

// Keeps the order of the points that remain, so index k here matches index k of the points read
// back from the path.
std::vector<PlotPoint> Finite(const std::vector<PlotPoint>& points) {
    std::vector<PlotPoint> out;
    for (const PlotPoint& p : points) {
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            out.push_back(p);
        }
    }
    return out;
}

// Counts the steps from a finite y to one that is not, so several NaNs in a row make one gap. A
// run at the start adds nothing, having no finite point before it. A run at the end would count
// with no new "M" after it, so a series checked this way should end on a finite point.
int Gaps(const std::vector<PlotPoint>& points) {
    int gaps = 0;
    for (size_t i = 1; i < points.size(); i++) {
        gaps += !std::isfinite(points[i].y) && std::isfinite(points[i - 1].y);
    }
    return gaps;
}

TEST(PlotSvgTest, WellFormedAndHoldsEveryPointAndMark) {
    for (const auto& [what, plot] : Plots()) {
        SCOPED_TRACE(what);
        const std::string svg = PlotSvg(plot);
        std::string error;
        const std::unique_ptr<XmlElement> root = ReadXml(svg, &error);
        ASSERT_NE(root, nullptr) << error;
        EXPECT_EQ(root->name, "svg");
        EXPECT_EQ(root->Attribute("xmlns"), "http://www.w3.org/2000/svg");
        ASSERT_FALSE(root->All("title").empty());
        // The title has to be the root's first child. The reader has already decoded the text, so
        // it is compared with the plain name.
        EXPECT_EQ(root->children.front()->text, plot.title);

        // The axes' ranges span the clipping area, y upwards: the map from
        // the plot's numbers to pixels.
        const std::vector<const XmlElement*> clips = root->All("clipPath");
        ASSERT_EQ(clips.size(), 1u);
        // at(0) throws on an empty clip path, which fails the test instead of reading past the
        // end.
        const XmlElement& area = *clips[0]->children.at(0);
        const PixelMap map = PixelMap::Of(area, plot);
        if (plot.form == PlotForm::kPolar) {
            EXPECT_NEAR(map.sx, map.sy, 1.0e-5) << "one scale for both lengths";
        }
        // All searches at every depth, so a second group fails the count even when nested.
        const std::vector<const XmlElement*> groups = root->All("g");
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0]->Attribute("clip-path"), "url(#area)");
        EXPECT_EQ(groups[0]->Attribute("fill"), "none");

        // Just the paths inside the clipped group are taken as series, and they are matched to
        // plot.series by position.
        const std::vector<const XmlElement*> paths = groups[0]->All("path");
        ASSERT_EQ(paths.size(), plot.series.size());
        for (size_t i = 0; i < paths.size(); i++) {
            const PlotSeries& s = plot.series[i];
            ASSERT_EQ(paths[i]->children.size(), 1u);
            EXPECT_EQ(paths[i]->children[0]->text, s.name);
            EXPECT_EQ(paths[i]->Attribute("stroke-width"), s.emphasised ? "3" : "1.5");
            const PathPoints read = ReadPathData(paths[i]->Attribute("d"));
            const std::vector<PlotPoint> expected = Finite(s.points);
            // An ASSERT, because the loop below indexes read.points by the size of expected.
            ASSERT_EQ(read.points.size(), expected.size()) << s.name;
            // One move starts the line and each gap adds another: 1 + 1 = 2 for the awkward plot's
            // first series, 1 + 0 = 1 for its second.
            EXPECT_EQ(read.moves, 1 + Gaps(s.points));
            for (size_t k = 0; k < expected.size(); k++) {
                const PlotPoint at = map.Apply(expected[k]);
                ASSERT_NEAR(read.points[k].x, at.x, kPixel) << s.name << " point " << k;
                ASSERT_NEAR(read.points[k].y, at.y, kPixel) << s.name << " point " << k;
            }
        }

        const std::vector<const XmlElement*> circles = root->All("circle");
        ASSERT_EQ(circles.size(), plot.marks.size());
        for (size_t i = 0; i < circles.size(); i++) {
            // Marks enter the map unfiltered, so those in Plots need finite coordinates.
            const PlotPoint at = map.Apply(plot.marks[i].at);
            EXPECT_NEAR(Number(*circles[i], "cx"), at.x, kPixel);
            EXPECT_NEAR(Number(*circles[i], "cy"), at.y, kPixel);
            ASSERT_EQ(circles[i]->children.size(), 1u);
            EXPECT_EQ(circles[i]->children[0]->text, plot.marks[i].name);
        }
        // Labels and legend: every name and axis label is there as text.
        std::vector<std::string> texts;
        for (const XmlElement* t : root->All("text")) {
            texts.push_back(t->text);
        }
        for (const std::string& label : {plot.title, plot.x.label, plot.y.label}) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
        }
        for (const PlotSeries& s : plot.series) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), s.name), texts.end()) << s.name;
        }
    }
}

TEST(PlotSvgTest, MarkupInNamesIsEscaped) {
    const std::string svg = PlotSvg(Plots().back().second);
    // The raw name sits in the title, the x label and a series name, and must appear unescaped in
    // none of them. The escaped form below shows all five replacements.
    EXPECT_EQ(svg.find(kAwkward), std::string::npos);
    EXPECT_EQ(svg.find("<mark>"), std::string::npos);
    EXPECT_NE(svg.find("a&lt;b&gt; &amp; &quot;c&quot;, &apos;d&apos;"), std::string::npos);
    // The reader itself refuses what escaping prevents.
    for (const char* bad : {"<svg><text>a<b</text></svg>", "<svg><text>a & b</text></svg>",
                            "<svg a=\"1\" a=\"2\"/>", "<svg><g></svg></g>", "<svg t=\"x\"y\"/>",
                            "<svg/><svg/>", "<svg><text>&nbsp;</text></svg>"}) {
        std::string error;
        // In the first text "<b" is taken as a child element, and the '<' after it is then a bad
        // attribute. In the fifth, y follows the closing quote with no space between.
        EXPECT_EQ(ReadXml(bad, &error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(PlotCsvTest, HeaderThenEveryPointAndMarkWithItsName) {
    for (const auto& [what, plot] : Plots()) {
        SCOPED_TRACE(what);
        const std::vector<std::vector<std::string>> rows = ReadCsv(PlotCsv(plot));
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], (std::vector<std::string>{"kind", "name", "x", "y"}));
        // The order of the rows is part of the check: points series by series, then marks. Unlike
        // in the SVG path, a NaN point keeps its row.
        std::vector<std::tuple<std::string, std::string, PlotPoint>> expected;
        for (const PlotSeries& s : plot.series) {
            for (const PlotPoint& p : s.points) {
                expected.emplace_back("point", s.name, p);
            }
        }
        for (const PlotMark& m : plot.marks) {
            expected.emplace_back("mark", m.name, m.at);
        }
        ASSERT_EQ(rows.size(), expected.size() + 1);
        for (size_t i = 0; i < expected.size(); i++) {
            const std::vector<std::string>& row = rows[i + 1];
            ASSERT_EQ(row.size(), 4u) << "row " << i + 1;
            const auto& [kind, name, point] = expected[i];
            ASSERT_EQ(row[0], kind) << "row " << i + 1;
            ASSERT_EQ(row[1], name) << "row " << i + 1;
            const double x = std::strtod(row[2].c_str(), nullptr);
            const double y = std::strtod(row[3].c_str(), nullptr);
            // Equality can be exact because 17 significant digits bring a double back unchanged.
            // NaN does not equal itself, so it needs the second branch.
            ASSERT_TRUE(x == point.x || (std::isnan(x) && std::isnan(point.x))) << "row " << i + 1;
            ASSERT_TRUE(y == point.y || (std::isnan(y) && std::isnan(point.y))) << "row " << i + 1;
        }
    }
}

TEST(PlotCsvTest, SeparatorsInNamesAreQuoted) {
    const std::string csv = PlotCsv(Plots().back().second);
    // The comma and the quotes put the field in quotes, with each inner quote doubled. The line
    // break below stays raw inside its quotes, so that row spans two lines, while "&" alone needs
    // no quoting.
    EXPECT_NE(csv.find("point,\"a<b> & \"\"c\"\", 'd'\",-2,-1\n"), std::string::npos);
    EXPECT_NE(csv.find("point,\"line\nbreak\",0,0\n"), std::string::npos);
    EXPECT_NE(csv.find("mark,&,1,0.33333333333333331\n"), std::string::npos);
}

// Binary mode keeps line endings as they are on disk, so the comparison is byte for byte. A file
// that cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SavePlotFileTest, WritesTheTextOrSaysWhichPathFailed) {
    TempFolder folder("plot-files");
    ASSERT_TRUE(folder.Made());
    const Plot plot = Plots().front().second;
    // Both texts go to the same path, the SVG first, so the second pass meets an existing file.
    for (const std::string& text : {PlotSvg(plot), PlotCsv(plot)}) {
        const std::string path = folder.Utf8("lobe.out");
        MessageCollector messages;
        ASSERT_TRUE(SavePlotFile(path, text));
        EXPECT_EQ(FileText(path), text);  // replaced whole, the longer SVG by the CSV too
        EXPECT_EQ(messages.Messages(), "");
    }
    // The test creates no such folder, so opening a file in it has to fail.
    const std::string missing = folder.Utf8("no-such-folder") + "/lobe.svg";
    MessageCollector messages;
    EXPECT_FALSE(SavePlotFile(missing, "x"));
    EXPECT_EQ(messages.Messages(), "SavePlotFile: Cannot open " + missing + " for writing.\n");
}

}  // namespace
