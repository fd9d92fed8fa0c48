#include "scene/ProbeOverlay.h"

#include "gl/GlApi.h"

#include <cmath>
#include <string>
#include <vector>

#include "gl/GlErrors.h"
#include "gl/GlProgram.h"
#include "shaders/GlslTarget.h"
#include "scene/Scene.h"

const float kProbeNormalColor[3] = {0.3f, 1.0f, 0.3f};
const float kProbeViewColor[3] = {0.4f, 0.7f, 1.0f};
const float kProbeReflectedColor[3] = {1.0f, 0.9f, 0.2f};

namespace {

const double kArrowLength = 1.5;  // a sphere and a half
const double kHeadLength = 0.2, kHeadWidth = 0.08;
const int kConeSegments = 32;

const char kOverlayVertex[] =
    "#version 330 core\n"
    "uniform mat4 projection;\n"
    "layout(location = 0) in vec3 position;\n"
    "layout(location = 1) in vec3 lineColor;\n"
    "out vec3 color;\n"
    "void main() {\n"
    "    color = lineColor;\n"
    "    gl_Position = projection * vec4(position, 1.0);\n"
    "}\n";
const char kOverlayFragment[] =
    "#version 330 core\n"
    "in vec3 color;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(color, 1.0); }\n";

struct Overlay {
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    GLint projectionLocation = -1;
    bool failed = false;  // the program did not build: its message is out, and nothing is tried again
};

Overlay overlay;

// A vertex of a line: its place in eye space and its colour.
struct LineVertex {
    float x, y, z, r, g, b;
};

void Segment(std::vector<LineVertex>* lines, const VectorR3& a, const VectorR3& b, const float* c) {
    lines->push_back({float(a.x), float(a.y), float(a.z), c[0], c[1], c[2]});
    lines->push_back({float(b.x), float(b.y), float(b.z), c[0], c[1], c[2]});
}

// An arrow from p along the unit vector d, with a head across the view.
void Arrow(std::vector<LineVertex>* lines, const VectorR3& p, const VectorR3& d, const float* c) {
    if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0) {
        return;
    }
    const VectorR3 tip = AddScaled(p, kArrowLength, d);
    VectorR3 side = Cross(d, VectorR3(0.0, 0.0, 1.0));
    if (side.x * side.x + side.y * side.y < 1e-6) {
        side = VectorR3(1.0, 0.0, 0.0);  // along the view: any side shows the head
    }
    side = Normalized(side);
    const VectorR3 back = AddScaled(tip, -kHeadLength, d);
    Segment(lines, p, tip, c);
    Segment(lines, tip, AddScaled(back, kHeadWidth, side), c);
    Segment(lines, tip, AddScaled(back, -kHeadWidth, side), c);
}

// A spot light's cone, from its place towards the probed point's distance:
// four edges and the circle where they end.
void Cone(std::vector<LineVertex>* lines, const phLight& light, const VectorR3& point, const float* c) {
    const VectorR3 axis = Normalized(light.SpotDirection);
    const VectorR3 apex = light.Position;
    const VectorR3 toPoint = Sub(point, apex);
    const double reach = Dot(toPoint, axis);
    const double cosine = std::fmax(std::fmin(static_cast<double>(light.SpotCosCutoff), 1.0), 0.0);
    if (reach <= 0.0 || cosine <= 0.0) {
        return;  // the point is behind the light, or the cone is a half-space
    }
    const double radius = reach * std::sqrt(1.0 - cosine * cosine) / cosine;
    VectorR3 u = Cross(axis, VectorR3(0.0, 0.0, 1.0));
    if (Dot(u, u) < 1e-6) {
        u = VectorR3(1.0, 0.0, 0.0);
    }
    u = Normalized(u);
    const VectorR3 v = Cross(axis, u);
    const VectorR3 centre = AddScaled(apex, reach, axis);
    VectorR3 last;
    for (int i = 0; i <= kConeSegments; i++) {
        const double a = 6.283185307179586 * i / kConeSegments;
        const VectorR3 rim = AddScaled(AddScaled(centre, radius * std::cos(a), u), radius * std::sin(a), v);
        if (i > 0) {
            Segment(lines, last, rim, c);
        }
        if (i % (kConeSegments / 4) == 0 && i < kConeSegments) {
            Segment(lines, apex, rim, c);
        }
        last = rim;
    }
}

bool MakeOverlay() {
    Overlay& o = overlay;
    if (o.program != 0 || o.failed) {
        return o.program != 0;
    }
    // In the shading language of the build's driver: WebGL 2 takes GLSL ES.
    const std::string vertexText = kOverlayVertex, fragmentText = kOverlayFragment;
    std::string vertexScratch, fragmentScratch;
    o.program = BuildGlProgram("Probe", "the probe's arrows", SourceForDriver(vertexText, &vertexScratch).c_str(),
                               SourceForDriver(fragmentText, &fragmentScratch).c_str());
    if (o.program == 0) {
        o.failed = true;
        return false;
    }
    o.projectionLocation = glGetUniformLocation(o.program, "projection");
    glGenVertexArrays(1, &o.vertexArray);
    glGenBuffers(1, &o.buffer);
    glBindVertexArray(o.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, o.buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    CheckGlErrors();
    return true;
}

// Draws the lines over what the frame holds, through the matrix.
void DrawLines(const std::vector<LineVertex>& lines, const float matrix[16]) {
    const Overlay& o = overlay;
    glUseProgram(o.program);
    glUniformMatrix4fv(o.projectionLocation, 1, GL_FALSE, matrix);
    glBindVertexArray(o.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, o.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(LineVertex)), lines.data(),
                 GL_STREAM_DRAW);
    // Over the scene: the lines show even where a sphere stands in front.
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size()));
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    CheckGlErrors();
}

// The capitals a label needs, as strokes on a grid 4 wide and 6 high: each
// stroke a run of points, the runs of a letter ended by -1.
struct Glyph {
    char letter;
    std::vector<int> strokes;  // x, y, x, y, ..., -1 between strokes
};

const std::vector<Glyph>& Glyphs() {
    static const std::vector<Glyph> glyphs = {
        {'A', {0, 0, 0, 4, 2, 6, 4, 4, 4, 0, -1, 0, 3, 4, 3}},
        {'C', {4, 6, 0, 6, 0, 0, 4, 0}},
        {'D', {0, 0, 0, 6, 3, 6, 4, 5, 4, 1, 3, 0, 0, 0}},
        {'E', {4, 6, 0, 6, 0, 0, 4, 0, -1, 0, 3, 3, 3}},
        {'F', {4, 6, 0, 6, 0, 0, -1, 0, 3, 3, 3}},
        {'G', {4, 6, 0, 6, 0, 0, 4, 0, 4, 3, 2, 3}},
        {'H', {0, 0, 0, 6, -1, 4, 0, 4, 6, -1, 0, 3, 4, 3}},
        {'I', {1, 6, 3, 6, -1, 2, 6, 2, 0, -1, 1, 0, 3, 0}},
        {'L', {0, 6, 0, 0, 4, 0}},
        {'N', {0, 0, 0, 6, 4, 0, 4, 6}},
        {'O', {0, 0, 0, 6, 4, 6, 4, 0, 0, 0}},
        {'P', {0, 0, 0, 6, 4, 6, 4, 3, 0, 3}},
        {'R', {0, 0, 0, 6, 4, 6, 4, 3, 0, 3, -1, 1, 3, 4, 0}},
        {'T', {0, 6, 4, 6, -1, 2, 6, 2, 0}},
        {'U', {0, 6, 0, 0, 4, 0, 4, 6}},
        {'V', {0, 6, 2, 0, 4, 6}},
        {'W', {0, 6, 1, 0, 2, 3, 3, 0, 4, 6}},
        {'Y', {0, 6, 2, 3, 4, 6, -1, 2, 3, 2, 0}},
    };
    return glyphs;
}

const int kGlyphScale = 2;    // pixels per grid step
const int kGlyphAdvance = 6;  // grid steps from one letter to the next

// The width of a label in pixels.
int LabelWidth(const char* text) {
    int letters = 0;
    for (const char* c = text; *c != '\0'; c++) {
        letters++;
    }
    return letters > 0 ? (letters * kGlyphAdvance - 2) * kGlyphScale : 0;
}

// The label's strokes with its lower left corner at (x, y) in pixels, y up.
void Label(std::vector<LineVertex>* lines, const char* text, int x, int y, const float* color) {
    for (const char* c = text; *c != '\0'; c++, x += kGlyphAdvance * kGlyphScale) {
        for (const Glyph& glyph : Glyphs()) {
            if (glyph.letter != *c) {
                continue;
            }
            // Each run of points is one stroke; -1 ends a run.
            const std::vector<int>& p = glyph.strokes;
            std::size_t start = 0;
            for (std::size_t i = 0; i <= p.size(); i++) {
                if (i < p.size() && p[i] >= 0) {
                    continue;
                }
                for (std::size_t k = start; k + 3 < i; k += 2) {
                    const VectorR3 from(x + kGlyphScale * p[k], y + kGlyphScale * p[k + 1], 0.0);
                    const VectorR3 to(x + kGlyphScale * p[k + 2], y + kGlyphScale * p[k + 3], 0.0);
                    Segment(lines, from, to, color);
                }
                start = i + 1;
            }
        }
    }
}

}  // namespace

void DrawCompareLabels(const char* left, const char* right, const int box[4], int split) {
    if (!MakeOverlay()) {
        return;
    }
    static const float kLabelColor[3] = {0.85f, 0.85f, 0.85f};
    std::vector<LineVertex> lines;
    const int y = box[1] + box[3] - kLabelTop;
    Label(&lines, left, box[0] + (split - box[0] - LabelWidth(left)) / 2, y, kLabelColor);
    Label(&lines, right, split + (box[0] + box[2] - split - LabelWidth(right)) / 2, y, kLabelColor);
    // Window pixels to clip space: x from the box's left, y from its bottom.
    MatrixR4 pixels;
    pixels.SetOrtho(box[0], box[0] + box[2], box[1], box[1] + box[3], -1.0, 1.0);
    float matrix[16];
    pixels.ToFloatArray(matrix);
    DrawLines(lines, matrix);
}

void DrawProbeOverlay(const ProbePoint& probe, const LightingAtPoint& lighting) {
    if (!probe.hit || !MakeOverlay()) {
        return;
    }
    std::vector<LineVertex> lines;
    Arrow(&lines, probe.point, lighting.N, kProbeNormalColor);
    Arrow(&lines, probe.point, lighting.V, kProbeViewColor);
    for (const LightTerm& term : lighting.lights) {
        if (!term.enabled) {
            continue;
        }
        const phLight& light = theScene.Light(term.index);
        const float color[3] = {float(light.DiffuseColor.x), float(light.DiffuseColor.y), float(light.DiffuseColor.z)};
        Arrow(&lines, probe.point, term.L, color);
        Arrow(&lines, probe.point, Normalized(term.reflectedOrHalfway), kProbeReflectedColor);
        if (light.IsSpotLight && !light.IsDirectional) {
            Cone(&lines, light, probe.point, color);
        }
    }
    float projection[16];
    theScene.projection.ToFloatArray(projection);
    DrawLines(lines, projection);
}

void DestroyProbeOverlay() {
    Overlay& o = overlay;
    if (o.program != 0) {
        glDeleteProgram(o.program);
        glDeleteVertexArrays(1, &o.vertexArray);
        glDeleteBuffers(1, &o.buffer);
    }
    o = Overlay();
}

void ForgetProbeOverlay() { overlay = Overlay(); }
