// The panel's Plots section in the real window: unfolded, it draws the
// specular lobe at the probe, which a larger exponent narrows at once on
// the screen; its save buttons write new files, never over one already
// there, that read back as the curves of the probe's own numbers.
//
// The places are those of Dear ImGui 1.86's default style, as the panel's
// other tests have them: nine folded headers every 23 pixels from y = 45,
// then the readout, the buttons and the shaders' line, and the Plots header
// under the Reload button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lab/Panel.h"
#include "plot/LightingPlots.h"
#include "tests/plot/CsvReader.h"
#include "tests/plot/XmlReader.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/SavedPicture.h"
#include "tests/support/SceneDrawn.h"
#include "tests/support/StartPaused.h"
#include "tests/support/Wait.h"

namespace {

const double kTimeout = 30.0;

const int kRingHeaderY = 45 + 4 * 23;
// Near the exponent slider's right end, narrowed by the scroll bar that the
// unfolded sections bring: an exponent over 200.
const int kExponentY = kRingHeaderY + 2 * 23, kExponentRightX = 175;
const int kPlotsHeaderY = 357;                                      // every other section folded
// The Cartesian lobe's save buttons, the second plot's, under the two
// lines kept for what a save said, in a window where each lobe's title
// takes two lines.
const int kLobeButtonsY = 954, kSaveSvgX = 47, kSaveCsvX = 120;

// The probe on the red sphere's side towards the light, where the mirror
// direction leans well inside the plane's half circle.
const std::vector<std::string> kStart = {"--size", "1200x1000", "--panel", "--set", "probe=@3.2,0.2"};

// The emphasised curve's colour (PanelSeriesColour(0), orange), allowing
// for the blend at its antialiased edges.
bool Orange(const std::uint8_t* p) { return p[0] > 200 && p[1] > 120 && p[1] < 200 && p[2] < 80; }

// The rows of the panel holding the orange curve, in runs of rows that
// hold it (a gap of more than two rows ends a run); only runs taller than a
// line of text are curves: the polar lobe first, then the Cartesian one.
struct Run {
    int top = 0, bottom = 0;
};
std::vector<Run> CurveRuns(const Image& i) {
    std::vector<Run> runs;
    int last = -10;
    for (int y = 0; y < i.height; y++) {
        bool any = false;
        for (int x = 0; x < kPanelSidebar && !any; x++) {
            any = Orange(i.At(x, y));
        }
        if (!any) {
            continue;
        }
        if (y - last > 3) {
            runs.push_back({y, y});
        }
        runs.back().bottom = y;
        last = y;
    }
    runs.erase(std::remove_if(runs.begin(), runs.end(), [](const Run& r) { return r.bottom - r.top < 30; }),
               runs.end());
    return runs;
}

// The Cartesian lobe's width at half its height, in pixel columns: the
// columns where the curve lies above the middle of its run.
int LobeWidth(const Image& i) {
    const std::vector<Run> runs = CurveRuns(i);
    if (runs.size() < 2) {
        return -1;
    }
    const Run& r = runs[1];
    const int half = (r.top + r.bottom) / 2;
    int columns = 0;
    for (int x = 0; x < kPanelSidebar; x++) {
        bool above = false;
        for (int y = r.top; y < half && !above; y++) {
            above = Orange(i.At(x, y));
        }
        columns += above;
    }
    return columns;
}

bool Settled(OrvanelProcess* program, Image* image) { return SettledPicture(program, image, kTimeout); }

bool ClickAndChange(OrvanelProcess* program, int x, int y) {
    Image before, after;
    return Settled(program, &before) && program->Click(x, y) &&
           program->GrabWhen([&](const Image& i) { return i.rgb != before.rgb; }, kTimeout, &after);
}

// The value of "NAME = (a, b, c)" or "NAME = a" in the probe's block.
bool Numbers(const std::string& out, const std::string& name, double* v, int count) {
    const std::size_t at = out.rfind("\n" + name + " = ");
    if (at == std::string::npos) {
        return false;
    }
    const char* text = out.c_str() + at + name.size() + 4;
    return count == 3 ? std::sscanf(text, "(%lf, %lf, %lf)", &v[0], &v[1], &v[2]) == 3
                      : std::sscanf(text, "%lf", &v[0]) == 1;
}

// The lobe of the probe's printed numbers, worked out here from them.
bool LobeOfBlock(const std::string& out, LobeInput* in) {
    double N[3], L[3], V[3], n = 0.0;
    if (!Numbers(out, "N", N, 3) || !Numbers(out, "light1.L", L, 3) || !Numbers(out, "V", V, 3) ||
        !Numbers(out, "material.exponent", &n, 1)) {
        return false;
    }
    in->N = {N[0], N[1], N[2]};
    in->L = {L[0], L[1], L[2]};
    in->V = {V[0], V[1], V[2]};
    in->exponent = static_cast<float>(n);
    in->halfway = out.find("\nlight1.H = ") != std::string::npos;
    return true;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The name in the line "Saved NAME" that starts with prefix, once it is there.
std::string WaitForSavedName(OrvanelProcess* program, const std::string& prefix) {
    std::string name;
    WaitUntil(
        [&] {
            const std::string out = program->Stdout();
            const std::size_t at = out.find("Saved " + prefix);
            const std::size_t end = at == std::string::npos ? at : out.find('\n', at);
            if (end == std::string::npos) {
                return false;
            }
            name = out.substr(at + 6, end - at - 6);
            return true;
        },
        kTimeout);
    return name;
}

// The pixels of the panel's rows y0 to y1 in the red of what went wrong
// (antialiased text on the dark ground is a darker red).
int RedAt(const Image& i, int y0, int y1) {
    int count = 0;
    for (int y = y0; y < y1 && y < i.height; y++) {
        for (int x = 0; x < kPanelSidebar && x < i.width; x++) {
            const std::uint8_t* p = i.At(x, y);
            count += p[0] > 120 && p[0] > 2 * p[1] && p[0] > 2 * p[2];
        }
    }
    return count;
}

}  // namespace

TEST(PlotsProgramTest, ALargerExponentNarrowsTheDrawnLobe) {
    auto program = StartPaused(kStart);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(ClickAndChange(program.get(), 60, kPlotsHeaderY));
    Image wide, narrow;
    ASSERT_TRUE(program->GrabWhen([](const Image& i) { return LobeWidth(i) > 0; }, kTimeout, &wide))
        << "no lobe drawn in the panel";
    ASSERT_TRUE(Settled(program.get(), &wide));
    const int before = LobeWidth(wide);
    // The Ring section opens above the plots, which move down with it.
    ASSERT_TRUE(ClickAndChange(program.get(), 60, kRingHeaderY));
    ASSERT_TRUE(ClickAndChange(program.get(), kExponentRightX, kExponentY));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return LobeWidth(i) > 0 && LobeWidth(i) < before; },
                                  kTimeout, &narrow))
        << "the lobe stays " << before << " pixels wide";
    ASSERT_TRUE(Settled(program.get(), &narrow));
    const int after = LobeWidth(narrow);
    // Half-widths of (cos a)^n: 9.5 degrees for n = 50, under 5 from 170 on.
    EXPECT_LT(after, 0.6 * before) << before << " then " << after << " pixels";
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
}

// Every name of the next minute is taken already: the files come with -2,
// and what was there stays.
TEST(PlotsProgramTest, TheSaveButtonsWriteTheLobeAsNewFilesThatReadBack) {
    auto program = StartPaused(kStart);
    ASSERT_NE(program, nullptr);
    const std::time_t now = std::time(nullptr);
    std::set<std::string> taken;
    for (int s = -1; s < 60; s++) {
        for (const char* extension : {".svg", ".csv"}) {
            const std::string name = "orvanel-lobe-" + SavedNameStamp(now + s) + extension;
            std::ofstream(program->WorkDir() + "/" + name) << "mine";
            taken.insert(name);
        }
    }
    ASSERT_TRUE(ClickAndChange(program.get(), 60, kPlotsHeaderY));
    LobeInput in;
    ASSERT_TRUE(WaitUntil([&] { return LobeOfBlock(program->Stdout(), &in); }, kTimeout)) << program->Stdout();
    const LobePlots expected = BuildLobePlots(in);
    const Plot& plot = expected.cartesian;

    ASSERT_TRUE(ClickAndChange(program.get(), kSaveCsvX, kLobeButtonsY));
    const std::string csvName = WaitForSavedName(program.get(), "orvanel-lobe-2");
    ASSERT_FALSE(csvName.empty()) << program->Stdout();
    EXPECT_EQ("-2.csv", csvName.substr(csvName.size() - 6)) << csvName;
    const std::vector<std::vector<std::string>> rows = ReadCsv(FileText(program->WorkDir() + "/" + csvName));
    std::size_t expectedRows = 1 + plot.marks.size();
    for (const PlotSeries& s : plot.series) {
        expectedRows += s.points.size();
    }
    ASSERT_EQ(expectedRows, rows.size());
    std::size_t row = 1;
    for (const PlotSeries& s : plot.series) {
        SCOPED_TRACE(s.name);
        for (const PlotPoint& p : s.points) {
            ASSERT_EQ(4u, rows[row].size());
            ASSERT_EQ("point", rows[row][0]);
            ASSERT_EQ(s.name, rows[row][1]);
            ASSERT_NEAR(p.x, std::strtod(rows[row][2].c_str(), nullptr), 1.0e-9) << "row " << row;
            // The block's six decimals move a term of exponent 50 by far less.
            ASSERT_NEAR(p.y, std::strtod(rows[row][3].c_str(), nullptr), 1.0e-4) << "row " << row;
            row++;
        }
    }
    for (const PlotMark& m : plot.marks) {
        EXPECT_EQ("mark", rows[row][0]);
        EXPECT_EQ(m.name, rows[row][1]);
        row++;
    }

    ASSERT_TRUE(ClickAndChange(program.get(), kSaveSvgX, kLobeButtonsY));
    std::string svgName;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string out = program->Stdout();
            const std::size_t at = out.find(".svg\n");
            if (at == std::string::npos) {
                return false;
            }
            const std::size_t start = out.rfind("Saved ", at) + 6;
            svgName = out.substr(start, at + 4 - start);
            return true;
        },
        kTimeout))
        << program->Stdout();
    EXPECT_EQ("-2.svg", svgName.substr(svgName.size() - 6)) << svgName;
    std::string error;
    const std::unique_ptr<XmlElement> svg = ReadXml(FileText(program->WorkDir() + "/" + svgName), &error);
    ASSERT_NE(nullptr, svg) << error;
    const std::vector<const XmlElement*> paths = svg->All("path");
    ASSERT_EQ(plot.series.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); i++) {
        ASSERT_EQ(1u, paths[i]->children.size());
        EXPECT_EQ(plot.series[i].name, paths[i]->children[0]->text);
        const std::string d = paths[i]->Attribute("d");
        EXPECT_EQ(plot.series[i].points.size(), static_cast<std::size_t>(std::count(d.begin(), d.end(), ',')));
        EXPECT_EQ(plot.series[i].emphasised ? "3" : "1.5", paths[i]->Attribute("stroke-width"));
    }
    EXPECT_EQ(plot.marks.size(), svg->All("circle").size());

    for (const std::string& name : taken) {
        EXPECT_EQ("mine", FileText(program->WorkDir() + "/" + name)) << name << " was overwritten";
    }
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}

// A file that cannot be written costs one line on standard error that
// names it and says why, which the section's top shows in red, and
// nothing else.
TEST(PlotsProgramTest, ASaveThatCannotBeWrittenSaysWhy) {
    // The shader file from the source tree, so that the folder's going
    // takes no shader file with it.
    std::vector<std::string> args = kStart;
    args.insert(args.end(), {"--shader", ProgramShaderFile()});
    auto program = StartPaused(args, nullptr, ShaderFile::kNone, SceneDrawnBesidePanel);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(ClickAndChange(program.get(), 60, kPlotsHeaderY));
    std::error_code ec;
    std::filesystem::remove_all(program->WorkDir(), ec);
    ASSERT_FALSE(ec);
    Image before, after;
    ASSERT_TRUE(Settled(program.get(), &before));
    ASSERT_TRUE(program->Click(kSaveCsvX, kLobeButtonsY));
    const std::string prefix = "Orvanel: cannot write orvanel-lobe-";
    std::string err;
    ASSERT_TRUE(WaitUntil([&] { err = program->Stderr(); return err.find(prefix) != std::string::npos; }, kTimeout));
    const std::size_t start = err.find(prefix);
    const std::string line = err.substr(start, err.find('\n', start) + 1 - start);
    const std::string reason = ".csv: No such file or directory.\n";
    ASSERT_GT(line.size(), reason.size());
    EXPECT_EQ(reason, line.substr(line.size() - reason.size())) << line;
    EXPECT_EQ(start, err.rfind("Orvanel: cannot write ")) << "more than the one line:\n" << err;
    EXPECT_EQ(std::string::npos, program->Stdout().find("Saved "));
    // The section's top says it in red, where the two lines kept for it lie.
    EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return RedAt(i, kPlotsHeaderY + 12, kPlotsHeaderY + 46) > 40; },
                                  kTimeout, &after))
        << RedAt(after, kPlotsHeaderY + 12, kPlotsHeaderY + 46) << " red pixels";
    EXPECT_EQ(0, RedAt(before, kPlotsHeaderY + 12, kPlotsHeaderY + 46));
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
}
