/*
 * Turns a plot into SVG or CSV text and writes such text to disk, the building kept apart from the
 * saving. For SVG, one frame is computed from the axes and passed to each drawing step, so ticks,
 * curves and marks share a single mapping to pixels. The steps append to one string, and since SVG
 * paints in document order, their order decides what lies on top. CSV bypasses the frame and
 * writes the plot's own coordinates.
 */
#include "plot/PlotWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "messages/Messages.h"
#include "platform/Files.h"

namespace {

// Seventeen digits read back as the same double: the files carry the
// plot's numbers, not a rounding of them.
std::string Exact(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// A thousandth of a pixel is finer than any viewer draws.
std::string Pixel(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// Values within 1e-12 of zero print as a plain 0, so rounding residue or a negative zero in a tick
// never shows as -1e-17 or -0.
std::string Tick(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", std::fabs(v) < 1.0e-12 ? 0.0 : v);
    return text;
}

// Escapes in one pass over the input, so the ampersands it adds are not escaped again. Bytes of
// multi-byte UTF-8 characters match none of the cases and pass through unchanged.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// A plain name comes back untouched; otherwise it is wrapped in quotes and each inner quote
// doubled, so a"b becomes "a""b".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// The picture's frame: the drawing area in pixels and the affine map onto
// it, y upwards in the plot and downwards in SVG.
struct Frame {
    static constexpr double kWidth = 720.0;
    static constexpr double kHeight = 440.0;
    // The default area is 440 by 330 pixels. The margins hold the title above, the tick and axis
    // labels to the left and below, and the legend in the 200 pixels to the right.
    double left = 80.0;
    double right = 520.0;
    double top = 50.0;
    double bottom = 380.0;
    // Pixels per plot unit on each axis, then the pixel position at which a plot value of 0 falls.
    double sx = 1.0;
    double sy = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    // An axis whose ends are equal or reversed counts as one unit long, which keeps the scale's
    // division away from zero.
    static double Span(const PlotAxis& a) { return a.max > a.min ? a.max - a.min : 1.0; }

    static Frame For(const Plot& plot) {
        Frame f;
        f.sx = (f.right - f.left) / Span(plot.x);
        f.sy = (f.bottom - f.top) / Span(plot.y);
        if (plot.form == PlotForm::kPolar) {
            // One scale for both lengths, the area shrunk about its centre.
            const double s = std::min(f.sx, f.sy);
            // With x from -1 to 1 and y from 0 to 1, the scales are 220 and 330, so 220 is used:
            // the width stays 440 and the height shrinks to 220, top 105 and bottom 325 about the
            // centre at 215.
            const double cx = (f.left + f.right) / 2.0;
            const double cy = (f.top + f.bottom) / 2.0;
            f.left = cx - s * Span(plot.x) / 2.0;
            f.right = cx + s * Span(plot.x) / 2.0;
            f.top = cy - s * Span(plot.y) / 2.0;
            f.bottom = cy + s * Span(plot.y) / 2.0;
            f.sx = f.sy = s;
        }
        // Must follow the polar adjustment, since it uses the final edges and scales. It places
        // x.min on the left edge and y.min on the bottom one: for y from 0 to 1 in the default
        // area, ty is 380 and Y(1) is 50, the top.
        f.tx = f.left - plot.x.min * f.sx;
        f.ty = f.bottom + plot.y.min * f.sy;
        return f;
    }
    double X(double x) const { return tx + sx * x; }
    double Y(double y) const { return ty - sy * y; }
};

const char* const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};
// Wraps round after six colours, so a seventh series takes the first again. Curves, marks and the
// legend all come here with the series' index, which keeps their colours matched.
const char* Colour(size_t i) { return kColours[i % (sizeof kColours / sizeof kColours[0])]; }

// The text is escaped here, but extra goes into the tag as it stands: it must be well-formed
// attributes with a leading space.
void Text(std::string* svg, double x, double y, const char* anchor, const std::string& text,
          const std::string& extra = "") {
    *svg += "<text x=\"" + Pixel(x) + "\" y=\"" + Pixel(y) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" +
            XmlEscaped(text) + "</text>\n";
}

void Line(std::string* svg, double x1, double y1, double x2, double y2, const char* stroke,
          const char* width = "1") {
    *svg += "<line x1=\"" + Pixel(x1) + "\" y1=\"" + Pixel(y1) + "\" x2=\"" + Pixel(x2) + "\" y2=\"" + Pixel(y2) +
            "\" stroke=\"" + stroke + "\" stroke-width=\"" + width + "\"/>\n";
}

// The emphasised series, the one the picture uses now, is drawn stronger.
const char* StrokeWidth(const PlotSeries& s) { return s.emphasised ? "3" : "1.5"; }

void Axes(std::string* svg, const Plot& plot, const Frame& f) {
    constexpr int kTicks = 4;
    *svg += "<rect x=\"" + Pixel(f.left) + "\" y=\"" + Pixel(f.top) + "\" width=\"" + Pixel(f.right - f.left) +
            "\" height=\"" + Pixel(f.bottom - f.top) + "\" fill=\"none\" stroke=\"#444\"/>\n";
    for (int i = 0; i <= kTicks; i++) {
        // The product is taken in double before the division, so i / kTicks is never an integer
        // division. A range of 0 to 10 gives 0, 2.5, 5, 7.5 and 10.
        const double x = plot.x.min + (plot.x.max - plot.x.min) * i / kTicks;
        const double y = plot.y.min + (plot.y.max - plot.y.min) * i / kTicks;
        Line(svg, f.X(x), f.bottom, f.X(x), f.bottom + 5.0, "#444");
        Text(svg, f.X(x), f.bottom + 18.0, "middle", Tick(x));
        Line(svg, f.left - 5.0, f.Y(y), f.left, f.Y(y), "#444");
        Text(svg, f.left - 8.0, f.Y(y) + 4.0, "end", Tick(y));
    }
    Text(svg, (f.left + f.right) / 2.0, f.bottom + 38.0, "middle", plot.x.label);
    const double my = (f.top + f.bottom) / 2.0;
    // The rotation is about the label's own anchor point, so the text turns to read upwards
    // without moving away from the axis.
    Text(svg, f.left - 48.0, my, "middle", plot.y.label,
         " transform=\"rotate(-90 " + Pixel(f.left - 48.0) + " " + Pixel(my) + ")\"");
}

// A point's place in pixels, held within a million pixels of the picture:
// a curve that runs off towards infinity (an attenuation without a
// constant, at the light) leaves the area almost upright either way, and
// the clipping hides the rest.
std::string PathPoint(const PlotPoint& p, const Frame& f) {
    constexpr double kFar = 1.0e6;
    // Only finite values may reach this, as clamping does not remove a NaN; PathData filters them
    // out first.
    return Pixel(std::clamp(f.X(p.x), -kFar, kFar)) + "," + Pixel(std::clamp(f.Y(p.y), -kFar, kFar));
}

// Each unbroken run starts with M and goes on with L: two finite points, an infinity and another
// finite point give M, L, M, with no line across the gap. A series with no finite point yields an
// empty string.
std::string PathData(const PlotSeries& s, const Frame& f) {
    std::string d;
    bool pen = false;  // a value that is not finite breaks the path
    for (const PlotPoint& p : s.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            pen = false;
            continue;
        }
        d += (d.empty() ? "" : " ") + std::string(pen ? "L" : "M") + PathPoint(p, f);
        pen = true;
    }
    return d;
}

// The clip path's id must match the one PlotSvg defines. Clipping applies to this group alone, so
// the marks, drawn outside it, stay whole on the area's edge.
void Series(std::string* svg, const Plot& plot, const Frame& f) {
    *svg += "<g clip-path=\"url(#area)\" fill=\"none\">\n";
    for (size_t i = 0; i < plot.series.size(); i++) {
        const PlotSeries& s = plot.series[i];
        *svg += "<path stroke=\"" + std::string(Colour(i)) + "\" stroke-width=\"" + StrokeWidth(s) +
                "\" d=\"" + PathData(s, f) + "\"><title>" + XmlEscaped(s.name) + "</title></path>\n";
    }
    *svg += "</g>\n";
}

void Marks(std::string* svg, const Plot& plot, const Frame& f) {
    for (const PlotMark& m : plot.marks) {
        if (!std::isfinite(m.at.x) || !std::isfinite(m.at.y)) {
            continue;
        }
        // A mark tied to no existing series, by -1 or an index past the end, is filled black.
        const bool onSeries = m.series >= 0 && static_cast<size_t>(m.series) < plot.series.size();
        const char* colour = onSeries ? Colour(static_cast<size_t>(m.series)) : "#000";
        *svg += "<circle cx=\"" + Pixel(f.X(m.at.x)) + "\" cy=\"" + Pixel(f.Y(m.at.y)) + "\" r=\"4\" fill=\"" +
                colour + "\" stroke=\"#000\"><title>" + XmlEscaped(m.name) + "</title></circle>\n";
        Text(svg, f.X(m.at.x) + 7.0, f.Y(m.at.y) - 7.0, "start", m.name);
    }
}

// Rows run down from the area's top, 20 pixels apart, starting 20 pixels right of the default
// area's edge at 520.
void Legend(std::string* svg, const Plot& plot, const Frame& f) {
    double y = f.top + 10.0;
    for (size_t i = 0; i < plot.series.size(); i++) {
        const double x = Frame::kWidth - 180.0;
        Line(svg, x, y, x + 24.0, y, Colour(i), StrokeWidth(plot.series[i]));
        Text(svg, x + 30.0, y + 4.0, "start", plot.series[i].name,
             plot.series[i].emphasised ? " font-weight=\"bold\"" : "");
        y += 20.0;
    }
}

}  // namespace

std::string PlotSvg(const Plot& plot) {
    const Frame f = Frame::For(plot);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Tick(Frame::kWidth) + "\" height=\"" +
           Tick(Frame::kHeight) + "\" viewBox=\"0 0 " + Tick(Frame::kWidth) + " " + Tick(Frame::kHeight) +
           "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<title>" + XmlEscaped(plot.title) + "</title>\n";
    svg += "<defs><clipPath id=\"area\"><rect x=\"" + Pixel(f.left) + "\" y=\"" + Pixel(f.top) + "\" width=\"" +
           Pixel(f.right - f.left) + "\" height=\"" + Pixel(f.bottom - f.top) + "\"/></clipPath></defs>\n";
    // The background comes before all drawing, or it would cover it; the marks follow the curves
    // so that they lie over them.
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    Text(&svg, Frame::kWidth / 2.0, 24.0, "middle", plot.title, " font-size=\"14\"");
    Axes(&svg, plot, f);
    Series(&svg, plot, f);
    Marks(&svg, plot, f);
    Legend(&svg, plot, f);
    return svg + "</svg>\n";
}

// Values that are not finite are written too, as printf spells them, though the picture leaves
// them out.
std::string PlotCsv(const Plot& plot) {
    std::string csv = "kind,name,x,y\n";
    for (const PlotSeries& s : plot.series) {
        const std::string name = CsvField(s.name);
        for (const PlotPoint& p : s.points) {
            csv += "point," + name + "," + Exact(p.x) + "," + Exact(p.y) + "\n";
        }
    }
    for (const PlotMark& m : plot.marks) {
        csv += "mark," + CsvField(m.name) + "," + Exact(m.at.x) + "," + Exact(m.at.y) + "\n";
    }
    return csv;
}

bool SavePlotFile(const std::string& path, const std::string& text) {
    // Binary mode keeps each line feed as it is, so the file's bytes are exactly the text's on
    // every platform.
    std::FILE* file = OpenFile(path, "wb");
    if (file == nullptr) {
        ReportMessage("SavePlotFile: Cannot open " + path + " for writing.\n");
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The close runs even after a short write, so the handle is always released. Its result counts
    // because buffered bytes may reach the disk only then, and a full disk can first show here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        ReportMessage("SavePlotFile: Cannot write all of " + path + ".\n");
        return false;
    }
    return true;
}
