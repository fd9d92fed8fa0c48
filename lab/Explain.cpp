#include "lab/Explain.h"

#include "gl/GlApi.h"

#include <cstdio>

#include "lab/Lab.h"
#include "lab/Settings.h"
#include "messages/Messages.h"
#include "scene/Framing.h"
#include "scene/Probe.h"
#include "scene/ProbeOverlay.h"

namespace {

struct ExplainState {
    std::string printedFor;  // what the last printed block was made for
    bool printAgain = false;
    std::vector<std::string> lines;
};

ExplainState explain;

std::string Format(const char* format, double a, double b, double c) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string Line(const std::string& name, const VectorR3& v) {
    return name + Format(" = (%.4f, %.4f, %.4f)", v.x, v.y, v.z);
}

std::string Line(const std::string& name, double x) { return name + Format(" = %.4f", x, 0, 0); }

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
    return FindProbePoint(theScene, ProjectionFor(width, height), theLab.probe.x, theLab.probe.y, width, height);
}

// What a block depends on. While the light moves, only the probe's place
// and the frame: a block a frame would be no help. While it is paused,
// every setting too, so that a change shows its new numbers.
std::string MadeFor(const ProbeFrame& f) {
    std::string key = std::to_string(theLab.probe.placings) + ": " + std::to_string(theLab.probe.x) + "," +
                      std::to_string(theLab.probe.y) + " " +
                      std::to_string(f.box[0]) + "+" + std::to_string(f.box[2]) + "x" + std::to_string(f.box[3]);
    if (!theScene.runAnimation) {
        for (const std::string& arg : SettingsArguments()) {
            key += " " + arg;
        }
    }
    return key;
}

}  // namespace

std::vector<std::string> ProbeBlock(int x, int y, const ProbePoint& probe, const unsigned char pixel[3]) {
    const std::string at = "Probe at " + std::to_string(x) + "," + std::to_string(y) + ": ";
    if (!probe.hit) {
        return {at + "no sphere there."};
    }
    std::vector<std::string> lines;
    lines.push_back(at + "sphere " + std::to_string(probe.sphere) + " (" +
                    (probe.sphere == 0 ? "light " + std::to_string(probe.light + 1)
                                       : std::string(RingSphereName(probe.sphere))) +
                    ")");
    const LightingAtPoint eq = ExplainProbePoint(theScene, probe);
    lines.push_back(Line("P", probe.point));
    lines.push_back(Line("N", eq.N));
    lines.push_back(Line("V", eq.V));
    lines.push_back(Line("emissive", eq.emissive));
    lines.push_back(Line("global.ambient", eq.globalAmbient));
    for (const LightTerm& t : eq.lights) {
        const std::string light = "light" + std::to_string(t.index + 1);
        if (!t.enabled) {
            lines.push_back(light + " = off");
            continue;
        }
        lines.push_back(Line(light + ".L", t.L));
        lines.push_back(Line(light + (eq.halfway ? ".H" : ".R"), t.reflectedOrHalfway));
        lines.push_back(Line(light + ".NdotL", t.NdotL));
        lines.push_back(Line(light + (eq.halfway ? ".NdotH" : ".RdotV"), t.specularDot));
        lines.push_back(Line(light + ".attenuation", t.attenuation));
        lines.push_back(Line(light + ".spot", t.spot));
        lines.push_back(Line(light + ".ambient", t.ambient));
        lines.push_back(Line(light + ".diffuse", t.diffuse));
        lines.push_back(Line(light + ".specular", t.specular));
    }
    lines.push_back(Line("total", eq.total));
    lines.push_back(Format("pixel = (%.0f, %.0f, %.0f)", pixel[0], pixel[1], pixel[2]));
    if (theScene.useGouraud) {
        lines.push_back("note = Gouraud: the pixel blends the equation at its triangle's corners, "
                        "which is why it is not the total");
    }
    return lines;
}

namespace {

// Makes the block with the pixel as drawn, before anything is laid over
// it, and prints it.
void PrintBlock(const std::string& key, const ProbeFrame& f, const ProbePoint& probe) {
    explain.printedFor = key;
    explain.printAgain = false;
    unsigned char pixel[4] = {0, 0, 0, 0};
    if (f.Holds()) {
        glReadPixels(f.box[0] + f.x, f.box[1] + f.box[3] - 1 - f.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    explain.lines = ProbeBlock(theLab.probe.x, theLab.probe.y, probe, pixel);
    theLab.version++;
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
        explain.printedFor.clear();
        return;
    }
    const ProbeFrame f = FrameOfProbe(width, height);
    const ProbePoint probe = FindWholeWindowProbePoint(width, height);
    const std::string key = MadeFor(f);
    if (key != explain.printedFor || explain.printAgain) {
        PrintBlock(key, f, probe);
    }
    // The arrows go over the pixel once it is read: every frame, as the
    // light may move.
    DrawProbeOverlay(probe, ExplainProbePoint(theScene, probe));
}

void PrintProbeAgain() { explain.printAgain = true; }

// The loop explains nothing while the probe is off, so the last block
// stays behind when it is removed: it is not shown then.
const std::vector<std::string>& ProbeLines() {
    static const std::vector<std::string> none;
    return theLab.probe.on ? explain.lines : none;
}
