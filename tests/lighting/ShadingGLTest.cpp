// Shading correctness: a lit unit sphere is drawn with each program into an
// offscreen framebuffer, and chosen pixels are compared with the lighting
// equation evaluated on the host in double precision, by the lighting
// module's own host equation (LightingEquation.h), which the probe uses to
// explain a point's colour.
//
// The host reference models the mesh exactly as the GPU draws it: the pixel
// centre is located in its triangle of the real sphere mesh, and
//  - for Gouraud shading the colours lit at the triangle's three vertices
//    (clamped there, as the vertex shader does) are interpolated;
//  - for Phong shading the position and normal are interpolated, the normal
//    renormalised, and the equation evaluated at that point.
// What is left is single- against double-precision arithmetic and the
// conversion to 8 bits, so the tolerance is 2 units of 255: one for the
// rounding of each side. Pixels farther than 0.9 from the centre of the
// sphere's outline are not compared, nor those near triangle edges at the
// silhouette.
#include "gl/GlApi.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/GlGeomSphere.h"
#include "lighting/DurEdodu.h"
#include "lighting/LightingEquation.h"
#include "shaders/GlShaderMgr.h"
#include "tests/lighting/LightingPrograms.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/OffscreenTarget.h"

namespace {

struct Vec {
    double x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
Vec FromR3(const VectorR3& v) { return {v.x, v.y, v.z}; }
// The host's lighting equation, the one that explains a point's colour.
Vec Shade(const phGlobal& g, const std::vector<phLight>& lights, const phMaterial& m, Vec P, Vec N) {
    std::vector<const phLight*> pointers;
    for (const phLight& light : lights) {
        pointers.push_back(&light);
    }
    const LightingAtPoint at = EvaluateLighting(g, pointers.data(), static_cast<int>(pointers.size()), m,
                                                VectorR3(P.x, P.y, P.z), VectorR3(N.x, N.y, N.z));
    return FromR3(at.total);
}

const int kSize = 256;          // framebuffer, pixels
const double kHalfView = 1.25;  // the orthographic view spans -1.25 ... 1.25
const double kEyeZ = -6.0;      // the sphere's centre in eye space

struct Case {
    const char* name;
    phGlobal global;
    std::vector<phLight> lights;  // global.NumLights of them are uploaded
    phMaterial material;
};

phGlobal AllOn() {
    phGlobal g;
    g.GlobalAmbientColor.Set(0.2, 0.2, 0.2);
    g.NumLights = 1;
    g.LocalViewer = true;
    return g;
}

phLight PointLight(double x, double y, double z) {
    phLight l;
    l.IsEnabled = true;
    l.Position.Set(x, y, z);
    l.AmbientColor.Set(0.3, 0.3, 0.3);
    l.DiffuseColor.Set(1, 1, 1);
    l.SpecularColor.Set(1, 1, 1);
    return l;
}

phMaterial Ring(double r, double g, double b, float exponent = 50.0f) {
    phMaterial m;
    m.EmissiveColor.Set(0.1, 0.05, 0.0);
    m.AmbientColor.Set(r, g, b);
    m.DiffuseColor.Set(r, g, b);
    m.SpecularColor.Set(1, 1, 1);
    m.SpecularExponent = exponent;
    return m;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const phLight light = PointLight(2.0, 2.5, -3.0);
    const phMaterial red = Ring(0.5, 0.1, 0.0);

    phGlobal diffuseOnly = AllOn();
    diffuseOnly.EnableEmissive = diffuseOnly.EnableAmbient = diffuseOnly.EnableSpecular = false;
    cases.push_back({"diffuse only", diffuseOnly, {light}, red});
    cases.push_back({"specular on, local viewer", AllOn(), {light}, red});
    phGlobal infinite = AllOn();
    infinite.LocalViewer = false;
    cases.push_back({"infinite viewer", infinite, {light}, red});
    phGlobal halfway = AllOn();
    halfway.UseHalfwayVector = true;
    cases.push_back({"halfway vector", halfway, {light}, red});

    phLight directional = light;
    directional.IsDirectional = true;
    directional.Position.Set(-0.48, -0.6, -0.64);  // unit: the direction the light travels
    cases.push_back({"directional light", AllOn(), {directional}, red});
    cases.push_back({"directional light, infinite viewer", infinite, {directional}, red});

    const char* offNames[4] = {"emissive off", "ambient off", "diffuse off", "specular off"};
    for (int term = 0; term < 4; term++) {
        phGlobal g = AllOn();
        bool* flags[4] = {&g.EnableEmissive, &g.EnableAmbient, &g.EnableDiffuse, &g.EnableSpecular};
        *flags[term] = false;
        cases.push_back({offNames[term], g, {light}, Ring(0.1, 0.4, 0.6)});
    }

    phLight attenuated = PointLight(1.5, 1.0, -3.5);
    attenuated.IsAttenuated = true;
    attenuated.ConstantAttenuation = 0.4f;
    attenuated.LinearAttenuation = 0.2f;
    attenuated.QuadraticAttenuation = 0.1f;
    cases.push_back({"attenuated light", AllOn(), {attenuated}, red});

    phLight spot = PointLight(0.0, 0.0, -3.0);
    spot.IsSpotLight = true;
    spot.SpotDirection.Set(0.1, 0.05, -1.0);
    spot.SpotCosCutoff = 0.985f;
    spot.SpotExponent = 20.0f;
    cases.push_back({"spot light", AllOn(), {spot}, red});

    cases.push_back({"specular exponent 0", AllOn(), {light}, Ring(0.2, 0.2, 0.5, 0.0f)});
    phMaterial black;
    cases.push_back({"black material, exponent 0", AllOn(), {light}, black});

    // Several lights: each adds its term, and the sum is clamped once.
    phGlobal two = AllOn();
    two.NumLights = 2;
    phLight blue = PointLight(-2.5, -1.0, -4.0);
    blue.AmbientColor.Set(0.0, 0.0, 0.1);
    blue.DiffuseColor.Set(0.2, 0.3, 1.0);
    blue.SpecularColor.Set(0.2, 0.3, 1.0);
    cases.push_back({"two lights", two, {light, blue}, Ring(0.3, 0.3, 0.3)});
    phGlobal three = AllOn();
    three.NumLights = 3;
    phLight sideSpot = spot;
    sideSpot.Position.Set(-1.5, 1.5, -3.5);
    sideSpot.SpotDirection.Set(1.5, -1.5, -2.5);
    sideSpot.SpotCosCutoff = 0.95f;
    sideSpot.SpotExponent = 5.0f;
    cases.push_back({"a spot, an attenuated and a directional light", three, {sideSpot, attenuated, directional},
                     Ring(0.4, 0.2, 0.2)});
    phLight off = light;
    off.IsEnabled = false;
    cases.push_back({"a light switched off among two", two, {off, blue}, red});
    phGlobal oneOfTwo = AllOn();
    cases.push_back({"only NumLights lights shine", oneOfTwo, {light, blue}, red});
    return cases;
}

// The mesh as drawn: eye-space positions and normals of every vertex, and the triangles.
struct EyeMesh {
    std::vector<Vec> positions, normals;
    std::vector<unsigned int> indices;
};

EyeMesh MakeEyeMesh(const GlGeomSphere& sphere) {
    const SphereCounts n = SphereCounts::For(sphere.GetNumSlices(), sphere.GetNumStacks(), true, false);
    std::vector<float> vertices(static_cast<size_t>(n.vertexFloats));
    EyeMesh mesh;
    mesh.indices.resize(static_cast<size_t>(n.indices));
    sphere.FillMeshBuffers(vertices.data(), mesh.indices.data(), 0, 3, -1, 6);
    for (int v = 0; v < n.vertices; v++) {
        const float* f = &vertices[static_cast<size_t>(6 * v)];
        mesh.positions.push_back({f[0], f[1], f[2] + kEyeZ});
        mesh.normals.push_back({f[3], f[4], f[5]});
    }
    return mesh;
}

// The pixel-centre x or y of an eye-space coordinate, and back.
double ToPixel(double eye) { return (eye / kHalfView + 1) * 0.5 * kSize; }
double ToEye(double pixel) { return (pixel / kSize * 2 - 1) * kHalfView; }

// The host reference colour at pixel centre (px, py), or false when no
// front-facing triangle holds it well inside.
bool Reference(const EyeMesh& mesh, const Case& c, bool gouraud, int px, int py, Vec* out) {
    const double x = px + 0.5, y = py + 0.5;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const unsigned int i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        double sx[3], sy[3];
        for (int k = 0; k < 3; k++) {
            sx[k] = ToPixel(mesh.positions[i[k]].x);
            sy[k] = ToPixel(mesh.positions[i[k]].y);
        }
        const double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (area <= 0) {
            continue;  // back-facing or degenerate
        }
        double b[3];
        b[0] = ((sx[1] - x) * (sy[2] - y) - (sx[2] - x) * (sy[1] - y)) / area;
        b[1] = ((sx[2] - x) * (sy[0] - y) - (sx[0] - x) * (sy[2] - y)) / area;
        b[2] = 1 - b[0] - b[1];
        if (b[0] < 0 || b[1] < 0 || b[2] < 0) {
            continue;
        }
        if (gouraud) {
            Vec color{0, 0, 0};
            for (int k = 0; k < 3; k++) {
                color = color + b[k] * Shade(c.global, c.lights, c.material, mesh.positions[i[k]], mesh.normals[i[k]]);
            }
            *out = color;
        } else {
            Vec P{0, 0, 0}, N{0, 0, 0};
            for (int k = 0; k < 3; k++) {
                P = P + b[k] * mesh.positions[i[k]];
                N = N + b[k] * mesh.normals[i[k]];
            }
            *out = Shade(c.global, c.lights, c.material, P, N);
        }
        return true;
    }
    return false;
}

}  // namespace

class ShadingGLTest : public LightingProgramsTest {
protected:
    void SetUp() override {
        LightingProgramsTest::SetUp();
        ASSERT_TRUE(phRegisterShaderProgram(programs_.gouraud));
        ASSERT_TRUE(phRegisterShaderProgram(programs_.phong));

        target_ = std::make_unique<OffscreenTarget>(kSize, kSize);
        ASSERT_TRUE(target_->Complete());
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        sphere_.InitializeAttribLocations(0, 1, -1);
    }
    void TearDown() override {
        target_.reset();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        LightingProgramsTest::TearDown();
    }

    std::vector<unsigned char> Draw(GLuint program, const Case& c) {
        glUseProgram(program);
        MatrixR4 projection, modelview;
        projection.SetOrtho(-kHalfView, kHalfView, -kHalfView, kHalfView, 1.0, 13.0);
        modelview.MultTranslate(0, 0, kEyeZ);
        float entries[16];
        projection.ToFloatArray(entries);
        glUniformMatrix4fv(glGetUniformLocation(program, "projectionMatrix"), 1, GL_FALSE, entries);
        modelview.ToFloatArray(entries);
        glUniformMatrix4fv(glGetUniformLocation(program, "modelviewMatrix"), 1, GL_FALSE, entries);
        c.global.Upload();
        // Every light of the case goes up, so that NumLights alone says
        // which of them shine.
        std::vector<const phLight*> lights;
        for (const phLight& light : c.lights) {
            lights.push_back(&light);
        }
        phUploadLights(lights.data(), static_cast<int>(lights.size()));
        c.material.Upload();
        const GLfloat black[4] = {0, 0, 0, 0};
        const GLfloat depth = 1.0f;
        glClearBufferfv(GL_COLOR, 0, black);
        glClearBufferfv(GL_DEPTH, 0, &depth);
        sphere_.Render();
        return ReadRgba(kSize, kSize);
    }

    // Compares every 8th pixel of the sphere's inner disc with the reference;
    // returns the largest difference seen, in units of 255.
    int Compare(GLuint program, bool gouraud, const Case& c, int* compared) {
        const std::vector<unsigned char> pixels = Draw(program, c);
        const EyeMesh mesh = MakeEyeMesh(sphere_);
        int worst = 0;
        *compared = 0;
        for (int py = 4; py < kSize; py += 8) {
            for (int px = 4; px < kSize; px += 8) {
                const double ex = ToEye(px + 0.5), ey = ToEye(py + 0.5);
                Vec expected;
                if (ex * ex + ey * ey > 0.81 || !Reference(mesh, c, gouraud, px, py, &expected)) {
                    continue;
                }
                const unsigned char* got = &pixels[static_cast<size_t>(4 * (py * kSize + px))];
                const double want[3] = {expected.x, expected.y, expected.z};
                for (int ch = 0; ch < 3; ch++) {
                    const int diff = std::abs(static_cast<int>(got[ch]) - static_cast<int>(std::lround(want[ch] * 255)));
                    worst = std::max(worst, diff);
                    EXPECT_LE(diff, 2) << c.name << ", pixel (" << px << ", " << py << ") channel " << ch
                                       << ": got " << int(got[ch]) << ", expected " << want[ch] * 255;
                }
                EXPECT_EQ(255, got[3]) << "alpha at (" << px << ", " << py << ")";
                (*compared)++;
            }
        }
        return worst;
    }

    GlGeomSphere sphere_{16, 16};
    std::unique_ptr<OffscreenTarget> target_;
};

// Gouraud matches the equation at the vertices, Phong at every pixel.
TEST_F(ShadingGLTest, EachProgramMatchesTheEquationWhereItEvaluatesIt) {
    const struct {
        const char* name;
        GLuint program;
        bool gouraud;
    } programs[] = {
        {"Gouraud", programs_.gouraud, true},
        {"Phong", programs_.phong, false},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.name);
        for (const Case& c : Cases()) {
            int compared = 0;
            const int worst = Compare(p.program, p.gouraud, c, &compared);
            EXPECT_GT(compared, 400) << c.name;
            RecordProperty(std::string("worst ") + p.name + ", " + c.name, worst);
        }
    }
}

TEST_F(ShadingGLTest, TheTwoProgramsDifferWhereTheyShould) {
    // With a highlight between vertices, per-vertex and per-pixel lighting
    // differ: the comparisons above tell the two programs apart.
    const Case c = Cases()[1];
    const std::vector<unsigned char> gouraud = Draw(programs_.gouraud, c);
    const std::vector<unsigned char> phong = Draw(programs_.phong, c);
    int largest = 0;
    for (size_t k = 0; k < gouraud.size(); k++) {
        largest = std::max(largest, std::abs(int(gouraud[k]) - int(phong[k])));
    }
    EXPECT_GT(largest, 20);
}

TEST_F(ShadingGLTest, ExtremeValuesGiveFinitePixelsAndNoError) {
    // A float colour buffer keeps what the shaders write, NaNs and
    // infinities included, where an 8-bit one would hide them.
    GLuint floatColor = 0;
    glGenRenderbuffers(1, &floatColor);
    glBindRenderbuffer(GL_RENDERBUFFER, floatColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA32F, kSize, kSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, floatColor);
    ASSERT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));

    const phLight light = PointLight(2.0, 2.5, -3.0);
    auto spot = [&](float cosCutoff, float exponent) {
        phLight l = PointLight(0.0, 0.0, -3.0);
        l.IsSpotLight = true;
        l.SpotCosCutoff = cosCutoff;
        l.SpotExponent = exponent;
        return l;
    };
    auto attenuated = [&](float c, float l, float q) {
        phLight a = light;
        a.IsAttenuated = true;
        a.ConstantAttenuation = c;
        a.LinearAttenuation = l;
        a.QuadraticAttenuation = q;
        return a;
    };
    phGlobal halfway = AllOn();
    halfway.UseHalfwayVector = true;
    const Case cases[] = {
        {"exponent 1", AllOn(), {light}, Ring(0.5, 0.1, 0.0, 1.0f)},
        {"exponent 256", AllOn(), {light}, Ring(0.5, 0.1, 0.0, 256.0f)},
        {"exponent 256, halfway", halfway, {light}, Ring(0.5, 0.1, 0.0, 256.0f)},
        {"cut-off 0", AllOn(), {spot(1.0f, 128.0f)}, Ring(0.5, 0.1, 0.0)},
        {"cut-off 90", AllOn(), {spot(0.0f, 0.0f)}, Ring(0.5, 0.1, 0.0)},
        {"attenuation all 0", AllOn(), {attenuated(0.0f, 0.0f, 0.0f)}, Ring(0.5, 0.1, 0.0)},
        {"attenuation huge", AllOn(), {attenuated(1e30f, 1e30f, 1e30f)}, Ring(0.5, 0.1, 0.0)},
        {"attenuation all 0 on a black material", AllOn(), {attenuated(0.0f, 0.0f, 0.0f)}, phMaterial()},
    };
    for (GLuint program : {programs_.gouraud, programs_.phong}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.name) + (program == programs_.gouraud ? ", Gouraud" : ", Phong");
            Draw(program, c);
            const std::vector<float> pixels = ReadRgbaFloats(kSize, kSize);
            EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError()) << what;
            int bad = 0, covered = 0;
            for (size_t k = 0; k < pixels.size(); k++) {
                const float v = pixels[k];
                bad += !std::isfinite(v) || v < 0.0f || v > 1.0f;
                covered += k % 4 == 3 && v == 1.0f;  // the sphere's pixels have alpha 1
            }
            EXPECT_EQ(0, bad) << what << ": pixels outside 0 ... 1";
            EXPECT_GT(covered, kSize * kSize / 4) << what << ": the sphere is not drawn";
        }
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_->ColorRenderbuffer());
    glDeleteRenderbuffers(1, &floatColor);
}
