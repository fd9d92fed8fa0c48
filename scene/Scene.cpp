#include "Scene.h"

#include "GlApi.h"

#include <cmath>

#include "GlErrors.h"
#include "GlShaderMgr.h"
#include "ProgramBlocks.h"

SceneState theScene;

namespace {

const double kTwoPi = 6.283185307179586;
const double kRingStep = 1.0471975511965976;  // pi / 3
const double kLightOrbit = 5.0;
const double kRingRadius = 2.5;
const double kLightSphereScale = 0.2;

const double kRingColors[6][3] = {
    {0.5, 0.0, 0.0}, {0.5, 0.5, 0.0}, {0.0, 0.5, 0.0},
    {0.0, 0.5, 0.5}, {0.0, 0.0, 0.5}, {0.5, 0.0, 0.5},
};

// The six ring spheres, their materials and centres, built once rather
// than in every frame.
struct RingSphere {
    phMaterial material;
    double x, y;
};

const RingSphere* RingSpheres() {
    static RingSphere ring[6];
    static bool built = false;
    if (!built) {
        for (int k = 0; k < 6; k++) {
            phMaterial& m = ring[k].material;
            m.AmbientColor.Set(kRingColors[k][0], kRingColors[k][1], kRingColors[k][2]);
            m.DiffuseColor = m.AmbientColor;
            m.SpecularColor.Set(1.0, 1.0, 1.0);
            m.SpecularExponent = 50.0f;
            const double theta = static_cast<double>(k) * kRingStep;
            ring[k].x = kRingRadius * std::cos(theta);
            ring[k].y = kRingRadius * std::sin(theta);
        }
        built = true;
    }
    return ring;
}

void SetStartValues(SceneState& s) {
    s.sceneGlobal.GlobalAmbientColor.Set(0.2, 0.2, 0.2);
    s.sceneGlobal.NumLights = 1;
    s.sceneGlobal.LocalViewer = true;
    s.sceneGlobal.EnableEmissive = true;
    s.sceneGlobal.EnableDiffuse = true;
    s.sceneGlobal.EnableAmbient = true;
    s.sceneGlobal.EnableSpecular = true;

    s.sceneLight.IsEnabled = true;
    s.sceneLight.IsAttenuated = false;
    s.sceneLight.IsSpotLight = false;
    s.sceneLight.IsDirectional = false;
    s.sceneLight.AmbientColor.Set(0.3, 0.3, 0.3);
    s.sceneLight.DiffuseColor.Set(1.0, 1.0, 1.0);
    s.sceneLight.SpecularColor.Set(1.0, 1.0, 1.0);

    s.lightSphereMaterial.EmissiveColor.Set(1.0, 1.0, 1.0);
    s.lightSphereMaterial.AmbientColor.Set(0.0, 0.0, 0.0);
    s.lightSphereMaterial.DiffuseColor.Set(0.0, 0.0, 0.0);
    s.lightSphereMaterial.SpecularColor.Set(0.0, 0.0, 0.0);
    s.lightSphereMaterial.SpecularExponent = 0.0f;

    s.viewMatrix.SetIdentity();
    s.viewMatrix.m[14] = -kEyeDistance;
}

// Compiles and links one shading program from its two block lists and
// registers it with the lighting module; 0 when anything failed.
unsigned int BuildProgram(const phProgramBlocks& blocks) {
    const unsigned int shaders[2] = {
        GlShaderMgr::CompileShader(blocks.vertex.count, blocks.vertex.names),
        GlShaderMgr::CompileShader(blocks.fragment.count, blocks.fragment.names)};
    const unsigned int program = GlShaderMgr::LinkShaderProgram(2, shaders);
    phRegisterShaderProgram(program);
    return program;
}

void SendModelview(const MatrixR4& modelview) {
    modelview.ToFloatArray(theScene.matEntries);
    glUniformMatrix4fv(theScene.modelviewLoc, 1, GL_FALSE, theScene.matEntries);
}

}  // namespace

void SetupScene() {
    SceneState& s = theScene;
    s.theSphere.InitializeAttribLocations(0, 1, -1);
    SetStartValues(s);
    CheckGlErrors();

    GlShaderMgr::LoadShaderSource("DurEdodu.glsl");
    s.programGouraud = BuildProgram(phGouraudBlocks);
    s.programPhong = BuildProgram(phPhongBlocks);

    s.sceneGlobal.Upload();
    s.currentProgram = s.useGouraud ? s.programGouraud : s.programPhong;
    s.modelviewLoc = glGetUniformLocation(s.currentProgram, kModelviewUniform);
    CheckGlErrors();
}

double AdvanceLightAngle(double angle) {
    angle += 0.02;
    if (angle > kTwoPi) {
        angle -= kTwoPi;
    }
    return angle;
}

void PlaceLight(double angle, const MatrixR4& view, phLight* light, double* lx, double* ly) {
    *lx = kLightOrbit * std::cos(angle);
    *ly = kLightOrbit * std::sin(angle);
    if (light->IsDirectional) {
        light->Position.Set(-*lx, -*ly, 0.0);
        view.TransformDirection(light->Position);
        light->Position.Normalize();
    } else {
        light->Position.Set(*lx, *ly, 0.0);
        view.TransformPoint(light->Position);
    }
}

void RenderScene() {
    SceneState& s = theScene;
    if (s.runAnimation) {
        s.lightAngle = AdvanceLightAngle(s.lightAngle);
    }
    static const GLfloat kClearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    static const GLfloat kClearDepth = 1.0f;
    glClearBufferfv(GL_COLOR, 0, kClearColor);
    glClearBufferfv(GL_DEPTH, 0, &kClearDepth);
    glUseProgram(s.currentProgram);

    double lx = 0.0, ly = 0.0;
    PlaceLight(s.lightAngle, s.viewMatrix, &s.sceneLight, &lx, &ly);
    s.sceneLight.Upload();
    CheckGlErrors();

    // The light's own sphere stands on the orbit in both light modes.
    MatrixR4 modelview = s.viewMatrix;
    modelview.MultTranslate(lx, ly, 0.0);
    modelview.MultScale(kLightSphereScale);
    SendModelview(modelview);
    s.lightSphereMaterial.Upload();
    s.theSphere.Render();
    CheckGlErrors();

    const RingSphere* ring = RingSpheres();
    for (int k = 0; k < 6; k++) {
        ring[k].material.Upload();
        modelview = s.viewMatrix;
        modelview.MultTranslate(ring[k].x, ring[k].y, 0.0);
        SendModelview(modelview);
        s.theSphere.Render();
    }
    CheckGlErrors();
}
