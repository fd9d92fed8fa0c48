#include "lab/Explain.h"

#include "gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lab/Lab.h"
#include "lab/NumberText.h"
#include "lab/Settings.h"
#include "math/ViewMatrices.h"
#include "messages/Messages.h"
#include "scene/Compare.h"
#include "scene/Framing.h"
#include "scene/Lights.h"
#include "scene/Probe.h"
#include "scene/ProbeOverlay.h"

namespace {

struct ExplainState {
    std::string madeFor;     // what the block in lines was made for
    std::string printedFor;  // what the last printed block was made for
    bool printAgain = false;
    std::vector<std::string> lines;
    ProbeFound found;
};

ExplainState explain;

// Six decimals keep every vector and term true to 1e-6; a dot product gets
// eight, since the specular term raises it to the exponent (up to 256),
// which multiplies its error as many times.
const char* const kVectorFormat = " = (%.6f, %.6f, %.6f)";
const char* const kNumberFormat = " = %.6f";
const char* const kDotFormat = " = %.8f";

std::string Format(const char* format, double a, double b = 0.0, double c = 0.0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string Line(const std::string& name, const VectorR3& v) { return name + Format(kVectorFormat, v.x, v.y, v.z); }

std::string Line(const std::string& name, double x) { return name + Format(kNumberFormat, x); }

// A dot product as the equation takes it, and beside it what the term
// uses: no less than 0.
void DotLines(std::vector<std::string>* lines, const std::string& name, double raw) {
    lines->push_back(name + Format(kDotFormat, raw));
    lines->push_back(name + ".clamped" + Format(kDotFormat, raw > 0.0 ? raw : 0.0));
}

std::string Lowered(const char* text) {
    std::string lowered(text);
    for (char& c : lowered) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lowered;
}

// The probe's pixel is the whole window's, and its point the one under it
// as the scene is framed in the whole window, whatever part of it the scene
// is drawn in now: with the panel's sidebar shown, the window's right part,
// where the same point lies at another pixel. The frame being drawn (the
// viewport) and the point's pixel in it:
struct ProbeFrame {
    GLint box[4] = {0, 0, 0, 0};
    int x = 0, y = 0;  // origin top left of the frame
    bool Holds() const { return x >= 0 && y >= 0 && x < box[2] && y < box[3]; }
};

ProbeFrame FrameOfProbe(int width, int height) {
    ProbeFrame f;
    glGetIntegerv(GL_VIEWPORT, f.box);
    PixelInFraming(theLab.probe.x, theLab.probe.y, width, height, f.box[2], f.box[3], &f.x, &f.y);
    return f;
}

ProbePoint FindWholeWindowProbePoint(int width, int height) {
    return FindProbePoint(theScene, CameraProjection(theScene.camera, width, height), theLab.probe.x,
                          theLab.probe.y, width, height);
}

// The side of a comparison the probe's pixel is drawn on, and the state
// drawn there.
ProbeSide SideOfProbe(const ProbeFrame& f) {
    ProbeSide side;
    const CompareSide at = SideAtPixel(theComparison, f.box[0] + f.x, f.box[0], f.box[2], f.box[3]);
    side.view = SideView(theScene, theComparison, at);
    if (Comparing(theComparison)) {
        side.name = std::string(at == CompareSide::kLeft ? "left side: " : "right side: ") +
                    Lowered(SideLabel(theScene, theComparison, at));
    }
    return side;
}

// What the block in the panel shows: the probe's place, the frame it is
// read from and, while paused, every setting; while the light moves it is
// made every frame, so that the table follows the arrows.
std::string MadeFor(const ProbeFrame& f) {
    std::string key = std::to_string(theLab.probe.placings) + ": " + std::to_string(theLab.probe.x) + "," +
                      std::to_string(theLab.probe.y) + " " + std::to_string(f.box[0]) + "+" +
                      std::to_string(f.box[2]) + "x" + std::to_string(f.box[3]);
    for (const std::string& arg : SettingsArguments()) {
        key += " " + arg;
    }
    return key;
}

// What a printed block stands for. While the light moves, the placing
// alone: a block a frame would be no help. While it is paused, every
// setting too, so that a change shows its new numbers, and the point the
// block explains; a new framing of the same point (F1, a resize) prints
// nothing.
std::string PrintedFor(const std::vector<std::string>& lines) {
    std::string key = std::to_string(theLab.probe.placings);
    if (theScene.runAnimation) {
        return key;
    }
    for (const std::string& arg : SettingsArguments()) {
        key += " " + arg;
    }
    // A point of the scene stays the same point at another pixel when a
    // wider or taller window moves it: its head is keyed by the point.
    const ProbePlace& place = theLab.probe;
    const std::string point = "@" + ShortestText(place.sceneX) + "," + ShortestText(place.sceneY);
    for (const std::string& line : lines) {
        if (line.compare(0, 6, "Probe ") == 0) {
            key += "\n" + (place.inScene ? point + line.substr(line.find(':')) : line);
        } else if (line.compare(0, 4, "P = ") == 0 || line.compare(0, 7, "side = ") == 0) {
            key += "\n" + line;
        }
    }
    return key;
}

// The largest difference between the pixel and a colour, in units of 255.
double Apart(const unsigned char pixel[3], const VectorR3& colour) {
    const double d[3] = {pixel[0] - 255.0 * colour.x, pixel[1] - 255.0 * colour.y, pixel[2] - 255.0 * colour.z};
    double most = 0.0;
    for (double x : d) {
        most = x > most ? x : -x > most ? -x : most;
    }
    return most;
}

unsigned char Byte(double channel) {
    return static_cast<unsigned char>(std::lround(255.0 * std::clamp(channel, 0.0, 1.0)));
}

void MaterialLines(std::vector<std::string>* lines, const phMaterial& m) {
    lines->push_back(Line("material.emissive", m.EmissiveColor));
    lines->push_back(Line("material.ambient", m.AmbientColor));
    lines->push_back(Line("material.diffuse", m.DiffuseColor));
    lines->push_back(Line("material.specular", m.SpecularColor));
    lines->push_back(Line("material.exponent", m.SpecularExponent));
}

void LightLines(std::vector<std::string>* lines, const LightingAtPoint& eq, const LightTerm& t,
                const phLight& record) {
    const std::string light = "light" + std::to_string(t.index + 1);
    if (!t.enabled) {
        lines->push_back(light + " = off");
        return;
    }
    lines->push_back(Line(light + (record.IsDirectional ? ".direction" : ".position"), record.Position));
    lines->push_back(Line(light + ".ambientColor", record.AmbientColor));
    lines->push_back(Line(light + ".diffuseColor", record.DiffuseColor));
    lines->push_back(Line(light + ".specularColor", record.SpecularColor));
    lines->push_back(Line(light + ".L", t.L));
    lines->push_back(Line(light + (eq.halfway ? ".H" : ".R"), t.reflectedOrHalfway));
    DotLines(lines, light + ".NdotL", t.NdotL);
    DotLines(lines, light + (eq.halfway ? ".NdotH" : ".RdotV"),
             Dot(eq.halfway ? eq.N : t.reflectedOrHalfway, eq.halfway ? t.reflectedOrHalfway : eq.V));
    lines->push_back(Line(light + ".attenuation", t.attenuation));
    lines->push_back(Line(light + ".spot", t.spot));
    lines->push_back(Line(light + ".ambient", t.ambient));
    lines->push_back(Line(light + ".diffuse", t.diffuse));
    lines->push_back(Line(light + ".specular", t.specular));
}

// The frame the eye-space vectors are in, and where the world stands in it.
std::string SpaceLine() {
    const MatrixR4& view = theScene.viewMatrix;
    if (theScene.camera.kind == CameraKind::kTop) {
        return Format("space = eye space: the eye at the origin looks down -z, the ring at z = %g", view.m[14]);
    }
    return Format("space = eye space: the eye at the origin looks down -z, the world's origin at (%.6f, %.6f, %.6f)",
                  view.m[12], view.m[13], view.m[14]);
}

// The point and the vectors again in the world, where the ring lies in the
// plane z = 0 about the origin and the lights stay as the camera turns.
void WorldLines(std::vector<std::string>* lines, const LightingAtPoint& eq, const VectorR3& point,
                const phLight* const* inUse, int placed) {
    MatrixR4 toWorld;
    if (!Inverse(theScene.viewMatrix, &toWorld)) {
        return;
    }
    const auto place = [&toWorld](VectorR3 p) {
        toWorld.TransformPoint(p);
        return p;
    };
    const auto turn = [&toWorld](VectorR3 d) {
        toWorld.TransformDirection(d);
        return d;
    };
    const VectorR3 eye = place(VectorR3());
    lines->push_back(Format("world = world space: the ring in the plane z = 0 about the origin, +z up; the eye at "
                            "(%.6f, %.6f, %.6f)",
                            eye.x, eye.y, eye.z));
    lines->push_back(Line("P.world", place(point)));
    lines->push_back(Line("N.world", turn(eq.N)));
    lines->push_back(Line("V.world", turn(eq.V)));
    for (const LightTerm& t : eq.lights) {
        if (t.index >= placed || !t.enabled) {
            continue;
        }
        const phLight& record = *inUse[t.index];
        const std::string light = "light" + std::to_string(t.index + 1);
        lines->push_back(record.IsDirectional ? Line(light + ".direction.world", turn(record.Position))
                                              : Line(light + ".position.world", place(record.Position)));
        lines->push_back(Line(light + ".L.world", turn(t.L)));
        lines->push_back(Line(light + (eq.halfway ? ".H.world" : ".R.world"), turn(t.reflectedOrHalfway)));
    }
}

}  // namespace

std::vector<std::string> ProbeBlock(int x, int y, const ProbePoint& probe, const unsigned char pixel[3],
                                    const ProbeSide& side) {
    const std::string at = "Probe at " + std::to_string(x) + "," + std::to_string(y) + ": ";
    if (!probe.hit) {
        const bool spheresAlone = theScene.shapes.shape == static_cast<int>(SceneShape::kRing) && !theScene.shapes.floor;
        return {at + (spheresAlone ? "no sphere there." : "no surface there.")};
    }
    std::vector<std::string> lines;
    lines.push_back(at + ProbeSurfaceName(probe));
    if (!side.name.empty()) {
        lines.push_back("side = " + side.name);
    }
    const LightingAtPoint eq = ExplainProbePoint(theScene, side.view, probe);
    lines.push_back(SpaceLine());
    lines.push_back(Line("P", ProbedPoint(probe)));
    lines.push_back(Line("N", eq.N));
    if (probe.onMesh && probe.exactSphere) {
        lines.push_back(Line("N.sphere", probe.normal));
    }
    lines.push_back(Line("V", eq.V));
    MaterialLines(&lines, probe.material);
    lines.push_back(Line("emissive", eq.emissive));
    lines.push_back(Line("global.ambientColor", side.view.global.GlobalAmbientColor));
    lines.push_back(Line("global.ambient", eq.globalAmbient));
    double lx[phMaxLights] = {}, ly[phMaxLights] = {};
    const phLight* inUse[phMaxLights] = {};
    const int placed = PlaceLights(theScene, lx, ly, inUse);
    for (const LightTerm& t : eq.lights) {
        if (t.index < placed) {
            LightLines(&lines, eq, t, *inUse[t.index]);
        }
    }
    WorldLines(&lines, eq, ProbedPoint(probe), inUse, placed);
    lines.push_back(Line("total", eq.total));
    if (!theScene.space.AsWritten()) {
        // The colours above are as written; the terms were lit with them
        // decoded and exposed. From the sum to the byte the window holds:
        const ProbeStages st = StagesOf(theScene, eq.sum);
        lines.push_back(Line(theScene.space.linear ? "stage.linear" : "stage.sum", st.linearTotal));
        lines.push_back(Line("stage.exposed", st.exposed));
        lines.push_back(Line("stage.clamped", st.clamped));
        if (theScene.space.linear) {
            lines.push_back(Line("stage.encoded", st.encoded));
        }
        lines.push_back(Format("stage.8bit = (%.0f, %.0f, %.0f)", st.pixel[0], st.pixel[1], st.pixel[2]));
    }
    lines.push_back(Format("pixel = (%.0f, %.0f, %.0f)", pixel[0], pixel[1], pixel[2]));
    if (!probe.onMesh) {
        lines.push_back("note = the pixel lies beside the mesh's triangles, so the window shows no sphere "
                        "there; the numbers are the exact sphere's");
    } else if (side.view.useGouraud) {
        // Judged by the blend the host works out, which the pixel is within
        // 2 units of, so that every driver's rounding gives the same note.
        const VectorR3 blend = GouraudBlendAtProbe(theScene, side.view, probe);
        const unsigned char blended[3] = {Byte(blend.x), Byte(blend.y), Byte(blend.z)};
        const double apart = Apart(blended, eq.total);
        const bool byFaces = side.view.flat && probe.faceted;
        if (apart > 2.0) {
            lines.push_back(Format(byFaces ? "note = flat: the pixel differs from the total by %.0f/255; it blends the "
                                             "equation at its triangle's corners, each with the face's normal, "
                                           : "note = Gouraud: the pixel differs from the total by %.0f/255; it blends "
                                             "the equation at its triangle's corners, ",
                                   apart) +
                            Format("(%.0f, %.0f, %.0f) here", blended[0], blended[1], blended[2]));
        }
    }
    return lines;
}

namespace {

// Makes the block with the pixel as drawn, before anything is laid over
// it, and prints it when it explains what no printed block has.
void MakeBlock(const std::string& key, const ProbeFrame& f, const ProbePoint& probe, int width, int height) {
    explain.madeFor = key;
    unsigned char pixel[4] = {0, 0, 0, 0};
    if (f.Holds()) {
        glReadPixels(f.box[0] + f.x, f.box[1] + f.box[3] - 1 - f.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    if (theLab.probe.x >= 0 && theLab.probe.y >= 0 && theLab.probe.x < width && theLab.probe.y < height) {
        explain.lines = ProbeBlock(theLab.probe.x, theLab.probe.y, probe, pixel, SideOfProbe(f));
    } else {
        explain.lines = {"Probe at " + std::to_string(theLab.probe.x) + "," + std::to_string(theLab.probe.y) +
                         ": outside the window (" + std::to_string(width) + " x " + std::to_string(height) + ")."};
    }
    theLab.version++;
    const std::string printed = PrintedFor(explain.lines);
    if (printed == explain.printedFor && !explain.printAgain) {
        return;
    }
    explain.printedFor = printed;
    explain.printAgain = false;
    std::string block;
    for (const std::string& line : explain.lines) {
        block += line + "\n";
    }
    ReportNote(block);
}

}  // namespace

void ExplainAfterFrame(int width, int height) {
    if (!theLab.probe.on) {
        explain.lines.clear();
        explain.madeFor.clear();
        explain.printedFor.clear();
        explain.found = ProbeFound();
        return;
    }
    // A point of the scene is at the pixel that shows it in this framing;
    // a narrower window may leave it outside, left or above.
    ProbePlace& place = theLab.probe;
    if (place.inScene) {
        PlaneToPixel(place.sceneX, place.sceneY, width, height, &place.x, &place.y);
    }
    const ProbeFrame f = FrameOfProbe(width, height);
    const ProbePoint probe = FindWholeWindowProbePoint(width, height);
    const std::string key = MadeFor(f);
    if (key != explain.madeFor || explain.printAgain || theScene.runAnimation) {
        MakeBlock(key, f, probe, width, height);
    }
    // The arrows go over the pixel once it is read: every frame, as the
    // light may move.
    explain.found.point = probe;
    explain.found.equation = ExplainProbePoint(theScene, SideOfProbe(f).view, probe);
    DrawProbeOverlay(probe, explain.found.equation);
}

void PlaceProbeOnScene(int x, int y, int side, int width, int height) {
    const Setting* probe = FindSetting("probe");
    if (probe != nullptr) {
        SettingValue at;
        at.v[0] = kPointInScene;
        PixelToPlane(x - side, y, width - side, height, &at.v[1], &at.v[2]);
        ChangeSetting(*probe, at);
    }
}

void PrintProbeAgain() { explain.printAgain = true; }

// The loop explains nothing while the probe is off, so the last block
// stays behind when it is removed: it is not shown then.
const std::vector<std::string>& ProbeLines() {
    static const std::vector<std::string> none;
    return theLab.probe.on ? explain.lines : none;
}

const ProbeFound& FoundByProbe() {
    static const ProbeFound none;
    return theLab.probe.on ? explain.found : none;
}
