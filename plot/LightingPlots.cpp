#include "plot/LightingPlots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

std::string Decimal(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// One light's term at a point, through the host equation with that light
// alone and its colours white: with a white material each term is then the
// bare factor the plots show.
LightTerm TermAlone(const phGlobal& global, phLight light, const phMaterial& material, const VectorR3& P,
                    const VectorR3& N) {
    const VectorR3 white{1.0, 1.0, 1.0};
    light.IsEnabled = true;
    light.DiffuseColor = white;
    light.SpecularColor = white;
    const phLight* lights[1] = {&light};
    return EvaluateLighting(global, lights, 1, material, P, N).lights[0];
}

phGlobal OneLightGlobal() {
    phGlobal global;
    global.NumLights = 1;
    global.EnableEmissive = false;
    global.EnableAmbient = false;
    return global;
}

// The specular and diffuse terms of a directional light from L, for a
// viewer in direction V: the viewer is made local and put at -V, where the
// equation's V (-P normalised) is V again.
class LobeEquation {
public:
    explicit LobeEquation(float exponent) {
        global_ = OneLightGlobal();
        global_.LocalViewer = true;
        light_.IsDirectional = true;
        material_.DiffuseColor = {1.0, 1.0, 1.0};
        material_.SpecularColor = {1.0, 1.0, 1.0};
        material_.SpecularExponent = exponent;
    }

    double Specular(const VectorR3& N, const VectorR3& L, const VectorR3& V, bool halfway) {
        global_.UseHalfwayVector = halfway;
        return Term(N, L, V).specular.x;
    }
    double Diffuse(const VectorR3& N, const VectorR3& L) { return Term(N, L, N).diffuse.x; }

private:
    LightTerm Term(const VectorR3& N, const VectorR3& L, const VectorR3& V) {
        light_.Position = Scaled(-1.0, L);  // the direction the light travels
        return TermAlone(global_, light_, material_, Scaled(-1.0, V), N);
    }

    phGlobal global_;
    phLight light_;
    phMaterial material_;
};

// The plane of N and L: N and a unit tangent T, with L on T's negative
// side. When L lies along N any plane through N holds it; V's then, so
// that the mark lies on the curve.
struct LobePlane {
    VectorR3 N;
    VectorR3 T;

    static VectorR3 Across(const VectorR3& N, const VectorR3& a) {
        return Sub(a, Scaled(Dot(a, N), N));
    }
    static LobePlane Of(const VectorR3& N, const VectorR3& L, const VectorR3& V) {
        LobePlane p{N, {}};
        const VectorR3 lAcross = Across(N, L);
        const VectorR3 vAcross = Across(N, V);
        constexpr double kTiny = 1.0e-9;
        if (Dot(lAcross, lAcross) > kTiny * kTiny) {
            p.T = Normalized(Scaled(-1.0, lAcross));
        } else if (Dot(vAcross, vAcross) > kTiny * kTiny) {
            p.T = Normalized(vAcross);
        } else {
            // The axis N leans on least gives a well-conditioned cross product.
            const VectorR3 axis = std::fabs(N.x) < 0.5 ? VectorR3{1.0, 0.0, 0.0} : VectorR3{0.0, 1.0, 0.0};
            p.T = Normalized(Cross(N, axis));
        }
        return p;
    }
    VectorR3 Direction(double angle) const {
        return Add(Scaled(std::sin(angle), T), Scaled(std::cos(angle), N));
    }
    // The angle of a's projection on the plane, from N, in radians.
    double AngleOf(const VectorR3& a) const { return std::atan2(Dot(a, T), Dot(a, N)); }
};

PlotSeries Named(const char* name, bool emphasised) {
    PlotSeries s;
    s.name = name;
    s.emphasised = emphasised;
    s.points.reserve(kLobeSamples);
    return s;
}

// The same curve as a value against an angle in degrees and as a polar
// point at that angle (x along T, y along N).
void AddLobePoint(PlotSeries* cartesian, PlotSeries* polar, double angle, double value) {
    cartesian->points.push_back({angle / kDegree, value});
    polar->points.push_back({value * std::sin(angle), value * std::cos(angle)});
}

void AddLobeMark(LobePlots* plots, const char* name, int series, double angle, double value) {
    plots->cartesian.marks.push_back({name, {angle / kDegree, value}, series});
    plots->polar.marks.push_back({name, {value * std::sin(angle), value * std::cos(angle)}, series});
}

}  // namespace

LobePlots BuildLobePlots(const LobeInput& input) {
    const VectorR3 N = Normalized(input.N);
    const VectorR3 L = Normalized(input.L);
    const VectorR3 V = Normalized(input.V);
    const LobePlane plane = LobePlane::Of(N, L, V);
    LobeEquation equation(input.exponent);

    LobePlots plots;
    Plot& c = plots.cartesian;
    c.title = "Specular lobe in the plane of N and L, n = " + Decimal(input.exponent);
    c.x = {"angle from N (degrees): V's for specular, L's for diffuse; L on the left", -90.0, 90.0};
    c.y = {"term", 0.0, 1.0};
    c.series = {Named("Phong (R.V)^n", !input.halfway), Named("Blinn-Phong (N.H)^n", input.halfway),
                Named("diffuse max(N.L, 0)", false)};
    Plot& p = plots.polar;
    p.title = c.title + ", polar";
    p.form = PlotForm::kPolar;
    p.x = {"along the surface (L on the left)", -1.0, 1.0};
    p.y = {"along N", 0.0, 1.0};
    p.series = c.series;

    for (int i = 0; i < kLobeSamples; i++) {
        const double angle = (-90.0 + 180.0 * i / (kLobeSamples - 1)) * kDegree;
        const VectorR3 direction = plane.Direction(angle);
        AddLobePoint(&c.series[0], &p.series[0], angle, equation.Specular(N, L, direction, false));
        AddLobePoint(&c.series[1], &p.series[1], angle, equation.Specular(N, L, direction, true));
        AddLobePoint(&c.series[2], &p.series[2], angle, equation.Diffuse(N, direction));
    }
    // V off the plane is marked where it projects, with the term it truly
    // has: the probe's number, which the curve in the plane may not reach.
    AddLobeMark(&plots, "V", input.halfway ? 1 : 0, plane.AngleOf(V), equation.Specular(N, L, V, input.halfway));
    AddLobeMark(&plots, "L", 2, plane.AngleOf(L), equation.Diffuse(N, L));
    return plots;
}

Plot BuildAttenuationPlot(const phLight& light, int lightIndex, std::optional<double> markedDistance,
                          double maxDistance) {
    phLight attenuated = light;
    attenuated.IsAttenuated = true;
    attenuated.IsSpotLight = false;
    attenuated.IsDirectional = false;
    const phGlobal global = OneLightGlobal();
    const phMaterial material;
    // The light on the x axis at distance d from a point at the origin.
    auto at = [&](double d) {
        attenuated.Position = {d, 0.0, 0.0};
        return TermAlone(global, attenuated, material, {0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}).attenuation;
    };
    const double end = markedDistance && *markedDistance > maxDistance ? *markedDistance * 1.25 : maxDistance;

    Plot plot;
    plot.title = "Light " + std::to_string(lightIndex + 1) + ": attenuation 1 / (C + L d + Q d^2), C = " +
                 Decimal(light.ConstantAttenuation) + ", L = " + Decimal(light.LinearAttenuation) +
                 ", Q = " + Decimal(light.QuadraticAttenuation);
    PlotSeries s;
    s.name = "attenuation";
    s.emphasised = true;
    s.points.reserve(kAttenuationSamples);
    double top = 1.0;
    for (int i = 0; i < kAttenuationSamples; i++) {
        const double d = end * i / (kAttenuationSamples - 1);
        const double a = at(d);
        s.points.push_back({d, a});
        top = std::max(top, a);
    }
    plot.series.push_back(s);
    plot.x = {"distance d", 0.0, end};
    // A constant near 0 sends the curve towards infinity at the light; the
    // axis stops at ten times full strength and the view clips the rest.
    plot.y = {"attenuation", 0.0, std::min(top, 10.0)};
    if (markedDistance) {
        plot.marks.push_back({"probe", {*markedDistance, at(*markedDistance)}, 0});
    }
    return plot;
}

Plot BuildSpotPlot(const phLight& light, int lightIndex, std::optional<double> markedAngleDegrees) {
    phLight spot = light;
    spot.IsSpotLight = true;
    spot.IsAttenuated = false;
    spot.IsDirectional = false;
    spot.Position = {0.0, 0.0, 0.0};
    const VectorR3 given = Normalized(light.SpotDirection);
    const VectorR3 axis = Dot(given, given) > 0.0 ? given : VectorR3{0.0, 0.0, -1.0};
    // Any plane through the axis will do: the cone is round.
    const LobePlane around = LobePlane::Of(axis, axis, axis);
    const phGlobal global = OneLightGlobal();
    const phMaterial material;
    // A point at distance 1 from the light, the angle off the axis.
    auto at = [&](double angle) {
        const VectorR3 P = around.Direction(angle);
        return TermAlone(global, spot, material, P, Scaled(-1.0, P)).spot;
    };

    const double cosine = std::clamp(static_cast<double>(light.SpotCosCutoff), -1.0, 1.0);
    const double cutoff = std::acos(cosine) / kDegree;
    const double end = cutoff > 90.0 ? 180.0 : 90.0;
    Plot plot;
    plot.title = "Light " + std::to_string(lightIndex + 1) + ": spot factor (cos a)^e, cut-off " +
                 Decimal(cutoff) + " degrees, e = " + Decimal(light.SpotExponent);
    PlotSeries s;
    s.name = "spot factor";
    s.emphasised = true;
    const int samples = static_cast<int>(end) * kSpotSamplesPerDegree + 1;
    s.points.reserve(static_cast<size_t>(samples) + 2);
    // The edge of the cone lies strictly inside the range only for a cut-off
    // cosine inside (-1, 1); a nanoradian inwards is inside however the
    // float cosine rounds, and no view can tell it from the edge.
    const bool edge = cosine > -1.0 && cosine < 1.0;
    bool edgeDrawn = !edge;
    for (int i = 0; i < samples; i++) {
        const double a = static_cast<double>(i) / kSpotSamplesPerDegree;
        if (!edgeDrawn && a >= cutoff) {
            s.points.push_back({cutoff, at(cutoff * kDegree - 1.0e-9)});
            s.points.push_back({cutoff, 0.0});
            edgeDrawn = true;
            if (a == cutoff) {
                continue;
            }
        }
        s.points.push_back({a, at(a * kDegree)});
    }
    plot.series.push_back(s);
    plot.x = {"angle from the spot's axis (degrees)", 0.0, end};
    plot.y = {"spot factor", 0.0, 1.0};
    if (markedAngleDegrees) {
        plot.marks.push_back({"probe", {*markedAngleDegrees, at(*markedAngleDegrees * kDegree)}, 0});
    }
    return plot;
}

LobeInput LobeInputAt(const LightingAtPoint& at, int light, float exponent) {
    LobeInput in;
    in.N = at.N;
    in.V = at.V;
    in.L = light >= 0 && static_cast<size_t>(light) < at.lights.size() ? at.lights[light].L : at.N;
    in.exponent = exponent;
    in.halfway = at.halfway;
    return in;
}

FalloffMarks FalloffMarksAt(const phLight& light, const VectorR3& P) {
    FalloffMarks marks;
    VectorR3 travel = light.Position;  // the direction from the light to the point
    if (!light.IsDirectional) {
        travel = Sub(P, light.Position);
        marks.distance = std::sqrt(Dot(travel, travel));
    }
    const VectorR3 axis = Normalized(light.SpotDirection);
    const double c = std::clamp(Dot(Normalized(travel), axis), -1.0, 1.0);
    marks.angleDegrees = std::acos(c) / kDegree;
    return marks;
}
