#include "scene/ProbeOverlay.h"

#include "gl/GlApi.h"

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gl/GlErrors.h"
#include "gl/GlProgram.h"
#include "scene/Scene.h"
#include "shaders/GlslTarget.h"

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

// Draws the lines or triangles over what the frame holds, through the
// matrix.
void DrawVertices(GLenum mode, const std::vector<LineVertex>& vertices, const float matrix[16]) {
    const Overlay& o = overlay;
    glUseProgram(o.program);
    glUniformMatrix4fv(o.projectionLocation, 1, GL_FALSE, matrix);
    glBindVertexArray(o.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, o.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    // Over the scene: they show even where a sphere stands in front.
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    CheckGlErrors();
}

// A label's letters are stb_easy_font's: quads on a grid of steps, its
// capitals 7 steps high below their top at y 0, y growing downwards. At
// kLabelScale pixels a step every corner falls on a whole pixel, so that
// the page fills the same pixels as the desktop.
const int kLabelScale = 2;
// The font's busiest letter is 11 quads of 64 bytes; room for 16.
const std::size_t kQuadBytesPerLetter = 16 * 64;

// The label's quads, two triangles each, in the font's steps.
std::vector<LineVertex> LetterTriangles(const char* text, const float* color) {
    // The font takes its text as char*, and has the printable ASCII
    // letters alone: it would read outside its tables for any other.
    std::string copy = text;
    for (char& c : copy) {
        c = c >= ' ' && c <= '~' ? c : '?';
    }
    std::vector<char> quads(copy.size() * kQuadBytesPerLetter);
    const int count =
        stb_easy_font_print(0.0f, 0.0f, &copy[0], nullptr, quads.data(), static_cast<int>(quads.size()));
    std::vector<LineVertex> triangles;
    for (int q = 0; q < count; q++) {
        // A vertex is x, y and z as floats, then four bytes of colour.
        float corners[4][2];
        for (int k = 0; k < 4; k++) {
            std::memcpy(corners[k], &quads[static_cast<std::size_t>(4 * q + k) * 16], sizeof corners[k]);
        }
        // Counter-clockwise once y is turned up, as culling wants a front.
        for (int k : {0, 2, 1, 0, 3, 2}) {
            triangles.push_back({corners[k][0], corners[k][1], 0.0f, color[0], color[1], color[2]});
        }
    }
    return triangles;
}

// The label's triangles in pixels, y up, centred over [left, right) with
// the letters' top edge at top.
void Label(std::vector<LineVertex>* triangles, const char* text, int left, int right, int top, const float* color) {
    std::vector<LineVertex> letters = LetterTriangles(text, color);
    float width = 0.0f;  // the letters' ink, without the space after the last
    for (const LineVertex& v : letters) {
        width = std::max(width, v.x);
    }
    const int x = left + (right - left - kLabelScale * static_cast<int>(width)) / 2;
    for (LineVertex v : letters) {
        v.x = static_cast<float>(x) + kLabelScale * v.x;
        v.y = static_cast<float>(top) - kLabelScale * v.y;
        triangles->push_back(v);
    }
}

}  // namespace

void DrawCompareLabels(const char* left, const char* right, const int box[4], int split) {
    if (!MakeOverlay()) {
        return;
    }
    static const float kLabelColor[3] = {0.85f, 0.85f, 0.85f};
    std::vector<LineVertex> triangles;
    const int top = box[1] + box[3] - kLabelMargin;
    Label(&triangles, left, box[0], split, top, kLabelColor);
    Label(&triangles, right, split, box[0] + box[2], top, kLabelColor);
    // Window pixels to clip space: x from the box's left, y from its bottom.
    MatrixR4 pixels;
    pixels.SetOrtho(box[0], box[0] + box[2], box[1], box[1] + box[3], -1.0, 1.0);
    float matrix[16];
    pixels.ToFloatArray(matrix);
    DrawVertices(GL_TRIANGLES, triangles, matrix);
}

void DrawProbeOverlay(const ProbePoint& probe, const LightingAtPoint& lighting) {
    if (!probe.hit || !MakeOverlay()) {
        return;
    }
    std::vector<LineVertex> lines;
    const VectorR3 point = ProbedPoint(probe);
    Arrow(&lines, point, lighting.N, kProbeNormalColor);
    Arrow(&lines, point, lighting.V, kProbeViewColor);
    for (const LightTerm& term : lighting.lights) {
        if (!term.enabled) {
            continue;
        }
        const phLight& light = theScene.Light(term.index);
        const float color[3] = {float(light.DiffuseColor.x), float(light.DiffuseColor.y), float(light.DiffuseColor.z)};
        Arrow(&lines, point, term.L, color);
        Arrow(&lines, point, Normalized(term.reflectedOrHalfway), kProbeReflectedColor);
        if (light.IsSpotLight && !light.IsDirectional) {
            Cone(&lines, light, point, color);
        }
    }
    float projection[16];
    theScene.projection.ToFloatArray(projection);
    DrawVertices(GL_LINES, lines, projection);
}

void DrawLightHelpers(SceneState& s) {
    static const float kOrbitColor[3] = {0.35f, 0.35f, 0.35f};
    const int kOrbitSegments = 96;
    if (!MakeOverlay()) {
        return;
    }
    double lx[phMaxLights] = {}, ly[phMaxLights] = {};
    const phLight* inUse[phMaxLights] = {};
    const int lights = PlaceLights(s, lx, ly, inUse);
    std::vector<LineVertex> lines;
    const double orbit = std::hypot(lx[0], ly[0]);
    VectorR3 last;
    for (int i = 0; i <= kOrbitSegments; i++) {
        const double a = 6.283185307179586 * i / kOrbitSegments;
        VectorR3 at(orbit * std::cos(a), orbit * std::sin(a), 0.0);
        s.viewMatrix.TransformPoint(at);
        if (i > 0) {
            Segment(&lines, last, at, kOrbitColor);
        }
        last = at;
    }
    VectorR3 centre(0.0, 0.0, 0.0);
    s.viewMatrix.TransformPoint(centre);
    for (int i = 0; i < lights; i++) {
        const phLight& light = *inUse[i];
        const float color[3] = {float(light.DiffuseColor.x), float(light.DiffuseColor.y), float(light.DiffuseColor.z)};
        if (!light.IsEnabled || (i == 0 && s.camera.headlight)) {
            continue;  // a headlight shines from the eye, where nothing shows
        }
        if (light.IsDirectional) {
            VectorR3 from(lx[i], ly[i], 0.0);
            s.viewMatrix.TransformPoint(from);
            Arrow(&lines, from, light.Position, color);
        } else if (light.IsSpotLight) {
            Cone(&lines, light, centre, color);
        }
    }
    float projection[16];
    s.projection.ToFloatArray(projection);
    DrawVertices(GL_LINES, lines, projection);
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
