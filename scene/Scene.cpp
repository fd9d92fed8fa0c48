#include "scene/Scene.h"

#include "gl/GlApi.h"

#include <cmath>
#include <cstdio>

#include "gl/GlErrors.h"
#include "shaders/GlShaderMgr.h"
#include "gl/Messages.h"
#include "scene/ProbeOverlay.h"
#include "lighting/ProgramBlocks.h"

SceneState theScene;

namespace {

const double kTwoPi = 6.283185307179586;
const double kRingStep = 1.0471975511965976;  // pi / 3
const double kLightOrbit = 5.0;
const double kRingRadius = 2.5;

const double kExtraLightColors[phMaxLights - 1][3] = {
    {1.0, 0.6, 0.2}, {0.3, 0.6, 1.0}, {0.6, 1.0, 0.4}, {1.0, 0.4, 0.8},
    {1.0, 1.0, 0.5}, {0.5, 1.0, 1.0}, {0.8, 0.6, 1.0},
};

const double kRingColors[6][3] = {
    {0.5, 0.0, 0.0}, {0.5, 0.5, 0.0}, {0.0, 0.5, 0.0},
    {0.0, 0.5, 0.5}, {0.0, 0.0, 0.5}, {0.5, 0.0, 0.5},
};

}  // namespace

void SetStartValues(SceneState& s) {
    const SceneState fresh;  // the switches' start values are SceneState's own
    s.runAnimation = fresh.runAnimation;
    s.useGouraud = fresh.useGouraud;
    s.wireframeMode = fresh.wireframeMode;
    s.lightAngle = fresh.lightAngle;
    s.lightStep = fresh.lightStep;
    s.theSphere.Remesh(kStartMeshRes, kStartMeshRes);

    s.sceneGlobal = phGlobal();
    s.sceneGlobal.GlobalAmbientColor.Set(0.2, 0.2, 0.2);
    s.sceneGlobal.NumLights = 1;
    s.sceneGlobal.LocalViewer = true;
    s.sceneGlobal.EnableEmissive = true;
    s.sceneGlobal.EnableDiffuse = true;
    s.sceneGlobal.EnableAmbient = true;
    s.sceneGlobal.EnableSpecular = true;

    s.sceneLight = phLight();
    s.sceneLight.IsEnabled = true;
    s.sceneLight.IsAttenuated = false;
    s.sceneLight.IsSpotLight = false;
    s.sceneLight.IsDirectional = false;
    s.sceneLight.AmbientColor.Set(0.3, 0.3, 0.3);
    s.sceneLight.DiffuseColor.Set(1.0, 1.0, 1.0);
    s.sceneLight.SpecularColor.Set(1.0, 1.0, 1.0);
    // The further lights, off the orbit until NumLights asks for them: each
    // its own colour, so that their spheres and their light tell them apart.
    for (int i = 1; i < phMaxLights; i++) {
        phLight& light = s.Light(i);
        light = phLight();
        light.IsEnabled = true;
        light.DiffuseColor.Set(kExtraLightColors[i - 1][0], kExtraLightColors[i - 1][1],
                               kExtraLightColors[i - 1][2]);
        light.SpecularColor = light.DiffuseColor;
    }

    s.lightSphereMaterial.EmissiveColor.Set(1.0, 1.0, 1.0);
    s.lightSphereMaterial.AmbientColor.Set(0.0, 0.0, 0.0);
    s.lightSphereMaterial.DiffuseColor.Set(0.0, 0.0, 0.0);
    s.lightSphereMaterial.SpecularColor.Set(0.0, 0.0, 0.0);
    s.lightSphereMaterial.SpecularExponent = 0.0f;

    for (int k = 0; k < 6; k++) {
        phMaterial& m = s.ring[k].material;
        m.AmbientColor.Set(kRingColors[k][0], kRingColors[k][1], kRingColors[k][2]);
        m.DiffuseColor = m.AmbientColor;
        m.SpecularColor.Set(1.0, 1.0, 1.0);
        m.SpecularExponent = 50.0f;
        const double theta = static_cast<double>(k) * kRingStep;
        s.ring[k].x = kRingRadius * std::cos(theta);
        s.ring[k].y = kRingRadius * std::sin(theta);
    }

    s.viewMatrix.SetIdentity();
    s.viewMatrix.m[14] = -kEyeDistance;
}

namespace {

// Compiles and links one shading program from its two block lists; 0 when
// anything failed.
unsigned int LinkProgram(const phProgramBlocks& blocks) {
    const unsigned int shaders[2] = {
        GlShaderMgr::CompileShader(blocks.vertex.count, blocks.vertex.names),
        GlShaderMgr::CompileShader(blocks.fragment.count, blocks.fragment.names)};
    return GlShaderMgr::LinkShaderProgram(2, shaders);
}

// The same, and registered with the lighting module.
unsigned int BuildProgram(const phProgramBlocks& blocks) {
    const unsigned int program = LinkProgram(blocks);
    phRegisterShaderProgram(program);
    return program;
}

// The same for the Gouraud or the Phong program, into its place in the scene.
void BuildInPlace(bool gouraud) {
    SceneState& s = theScene;
    (gouraud ? s.programGouraud : s.programPhong) = BuildProgram(gouraud ? phGouraudBlocks : phPhongBlocks);
}

void DeletePrograms(unsigned int gouraud, unsigned int phong) {
    for (unsigned int program : {gouraud, phong}) {
        if (program != 0) {
            glDeleteProgram(program);
        }
    }
}

// The layout both new programs share, when the lighting module can serve
// them: both have its blocks, pass its layout test and agree.
bool ReadSharedLayout(unsigned int gouraud, unsigned int phong, phModuleState* layout) {
    phModuleState phongLayout;
    if (!phReadLayout(gouraud, layout) || !phReadLayout(phong, &phongLayout)) {
        return false;
    }
    if (!phSameLayout(*layout, phongLayout)) {
        ReportMessage("ReloadShaders: The two programs lay out their uniform blocks differently.\n");
        return false;
    }
    return true;
}

void DeleteProgramsAndShaders() {
    SceneState& s = theScene;
    s.otherProgramWaits = false;
    DeletePrograms(s.programGouraud, s.programPhong);
    GlShaderMgr::DeleteAllShaders();
    s.programGouraud = 0;
    s.programPhong = 0;
    s.currentProgram = 0;
    s.modelviewLoc = 0;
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

    GlShaderMgr::LoadShaderSource(s.shaderFile.c_str());
    if (s.startWithSelectedProgram) {
        s.waitingIsGouraud = !s.useGouraud;
        s.otherProgramWaits = true;
        BuildInPlace(s.useGouraud);
    } else {
        BuildInPlace(true);
        BuildInPlace(false);
    }

    s.sceneGlobal.Upload();
    UseSelectedProgram();
    CheckGlErrors();
    s.built = true;
}

void TeardownScene() {
    SceneState& s = theScene;
    if (!s.built) {
        return;
    }
    s.built = false;
    glUseProgram(0);
    DeleteProgramsAndShaders();
    GlShaderMgr::ClearBlockTable();  // as before the setup: the next one reads the file afresh
    phReleaseBuffer();
    s.theSphere.DeleteGlObjects();
    DestroyProbeOverlay();
    CheckGlErrors();
}

void BuildWaitingProgram() {
    SceneState& s = theScene;
    if (!s.otherProgramWaits) {
        return;
    }
    s.otherProgramWaits = false;
    BuildInPlace(s.waitingIsGouraud);
    SendProjection();
}

void ForgetSceneObjects() {
    SceneState& s = theScene;
    s.built = false;
    s.otherProgramWaits = false;
    s.theSphere.ForgetGlObjects();
    ForgetProbeOverlay();
}

void SetProjection(const MatrixR4& projection) {
    theScene.projection = projection;
    SendProjection();
}

void SendProjection() {
    SceneState& s = theScene;
    s.projection.ToFloatArray(s.matEntries);
    for (unsigned int program : {s.programGouraud, s.programPhong}) {
        if (glIsProgram(program)) {
            glUseProgram(program);
            glUniformMatrix4fv(glGetUniformLocation(program, kProjectionUniform), 1, GL_FALSE, s.matEntries);
        }
    }
    CheckGlErrors();
}

void UseSelectedProgram() {
    SceneState& s = theScene;
    if (s.otherProgramWaits && s.waitingIsGouraud == s.useGouraud) {
        BuildWaitingProgram();
    }
    s.currentProgram = s.useGouraud ? s.programGouraud : s.programPhong;
    s.modelviewLoc = glGetUniformLocation(s.currentProgram, kModelviewUniform);
}

bool ReloadShaders() {
    SceneState& s = theScene;
    // Everything new is built beside what draws now.
    GlShaderMgr::BeginFreshTable();
    unsigned int gouraud = 0, phong = 0;
    phModuleState layout;
    bool built = GlShaderMgr::LoadShaderSource(s.shaderFile.c_str());
    if (built) {
        gouraud = LinkProgram(phGouraudBlocks);
        phong = LinkProgram(phPhongBlocks);
        built = gouraud != 0 && phong != 0 && ReadSharedLayout(gouraud, phong, &layout);
    }
    if (!built) {
        DeletePrograms(gouraud, phong);
        GlShaderMgr::DropFreshTable();
        return false;
    }

    // The switch: a layout that moved gets a buffer of its own, then the new
    // programs are registered and the old ones go with their shaders.
    if (!phState().phBufferReady || !phSameLayout(phState(), layout)) {
        phAdoptLayout(layout);
    }
    phRegisterShaderProgram(gouraud);
    phRegisterShaderProgram(phong);
    s.otherProgramWaits = false;
    DeletePrograms(s.programGouraud, s.programPhong);
    GlShaderMgr::KeepFreshTable();
    s.programGouraud = gouraud;
    s.programPhong = phong;
    UseSelectedProgram();
    s.sceneGlobal.Upload();
    CheckGlErrors();
    SendProjection();
    return true;
}

double AdvanceLightAngle(double angle) { return AdvanceLightAngle(angle, kStartLightStep); }

double AdvanceLightAngle(double angle, double step) {
    angle += step;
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

namespace {

int LightsInUse(const SceneState& s) {
    const int n = s.sceneGlobal.NumLights;
    return n < 1 ? 1 : n > phMaxLights ? phMaxLights : n;
}

double LightAngle(double angle, int light, int lights) {
    return light == 0 ? angle : angle + kTwoPi * static_cast<double>(light) / static_cast<double>(lights);
}

void AimSpot(const MatrixR4& view, phLight* light) {
    if (light->IsDirectional) {
        light->SpotDirection = light->Position;
        return;
    }
    VectorR3 centre(0.0, 0.0, 0.0);
    view.TransformPoint(centre);
    light->SpotDirection = Sub(centre, light->Position);
    light->SpotDirection.Normalize();
}

}  // namespace

int PlaceLights(SceneState& s, double lx[phMaxLights], double ly[phMaxLights], const phLight* inUse[phMaxLights]) {
    // The lights share the orbit at equal spacing, the first at the angle.
    const int lights = LightsInUse(s);
    for (int i = 0; i < lights; i++) {
        phLight& light = s.Light(i);
        PlaceLight(LightAngle(s.lightAngle, i, lights), s.viewMatrix, &light, &lx[i], &ly[i]);
        if (light.IsSpotLight) {
            AimSpot(s.viewMatrix, &light);
        }
        inUse[i] = &light;
    }
    return lights;
}

namespace {

// Whether a sphere of the radius at world (x, y) reaches into the eye-space
// columns [fromX, toX]: one that does not would draw nothing there.
bool Reaches(const SceneState& s, double x, double y, double radius, double fromX, double toX) {
    if (fromX == -HUGE_VAL && toX == HUGE_VAL) {
        return true;  // the whole width: the plain frame asks nothing of the sphere's place
    }
    VectorR3 centre(x, y, 0.0);
    s.viewMatrix.TransformPoint(centre);
    return centre.x + radius >= fromX && centre.x - radius <= toX;
}

// The scene's spheres with the current program, into what the scissor
// leaves open: those that reach into the eye-space columns [fromX, toX].
void DrawScene(SceneState& s, double fromX = -HUGE_VAL, double toX = HUGE_VAL) {
    glUseProgram(s.currentProgram);

    double lx[phMaxLights] = {}, ly[phMaxLights] = {};
    const phLight* inUse[phMaxLights] = {};
    const int lights = PlaceLights(s, lx, ly, inUse);
    phUploadLights(inUse, lights);
    CheckGlErrors();

    // Each light's own sphere stands on the orbit in both light modes; the
    // first glows white, the others in their diffuse colour.
    MatrixR4 modelview;
    for (int i = 0; i < lights; i++) {
        if (!inUse[i]->IsEnabled || !Reaches(s, lx[i], ly[i], kLightSphereRadius, fromX, toX)) {
            continue;
        }
        modelview = s.viewMatrix;
        modelview.MultTranslate(lx[i], ly[i], 0.0);
        modelview.MultScale(kLightSphereRadius);
        SendModelview(modelview);
        if (i == 0) {
            s.lightSphereMaterial.Upload();
        } else {
            phMaterial glow = s.lightSphereMaterial;
            glow.EmissiveColor = inUse[i]->DiffuseColor;
            glow.Upload();
        }
        s.theSphere.Render();
    }
    CheckGlErrors();

    for (const RingSphere& sphere : s.ring) {
        if (!Reaches(s, sphere.x, sphere.y, kRingSphereRadius, fromX, toX)) {
            continue;
        }
        sphere.material.Upload();
        modelview = s.viewMatrix;
        modelview.MultTranslate(sphere.x, sphere.y, 0.0);
        SendModelview(modelview);
        s.theSphere.Render();
    }
    CheckGlErrors();
}

// Flips the one setting the right side of a comparison shows the other way;
// a second flip gives the left side's back.
void FlipCompared(SceneState& s) {
    switch (s.compare) {
        case 1:
            s.useGouraud = !s.useGouraud;
            UseSelectedProgram();
            break;
        case 2:
            s.sceneGlobal.UseHalfwayVector = !s.sceneGlobal.UseHalfwayVector;
            s.sceneGlobal.Upload();
            break;
        case 3:
            s.sceneGlobal.LocalViewer = !s.sceneGlobal.LocalViewer;
            s.sceneGlobal.Upload();
            break;
        default: break;
    }
}

// Both halves of one framing: the left as the state is, the right with its
// one setting flipped, a divider of one pixel between them and a label at
// the top of each naming what it shows.
void DrawCompared(SceneState& s) {
    static const GLfloat kDividerColor[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    static const GLfloat kHeldDividerColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, box);
    const GLint split = box[0] + static_cast<GLint>(std::lround(box[2] * s.compareAt));
    // The divider in eye space, back through the projection: each side
    // draws only the spheres that reach into it.
    const double splitNdc = box[2] > 0 ? 2.0 * (split - box[0]) / box[2] - 1.0 : 0.0;
    const double splitX = s.projection.m[0] != 0.0 ? (splitNdc - s.projection.m[12]) / s.projection.m[0] : 0.0;
    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], split - box[0], box[3]);
    DrawScene(s, -HUGE_VAL, splitX);
    FlipCompared(s);
    glScissor(split, box[1], box[0] + box[2] - split, box[3]);
    DrawScene(s, splitX, HUGE_VAL);
    FlipCompared(s);
    glScissor(split, box[1], 1, box[3]);
    glClearBufferfv(GL_COLOR, 0, s.dividerHeld ? kHeldDividerColor : kDividerColor);
    glDisable(GL_SCISSOR_TEST);
    CheckGlErrors();
    const char* names[3][2] = {{"GOURAUD", "PHONG"}, {"REFLECTION", "HALFWAY"}, {"INFINITE VIEWER", "LOCAL VIEWER"}};
    const bool second = s.compare == 1 ? !s.useGouraud
                        : s.compare == 2 ? s.sceneGlobal.UseHalfwayVector
                                         : s.sceneGlobal.LocalViewer;
    const char* const* pair = names[s.compare - 1];
    DrawCompareLabels(pair[second ? 1 : 0], pair[second ? 0 : 1], box, split);
}

}  // namespace

void RenderScene() {
    SceneState& s = theScene;
    if (s.runAnimation) {
        s.lightAngle = AdvanceLightAngle(s.lightAngle, s.lightStep);
    }
    static const GLfloat kClearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    static const GLfloat kClearDepth = 1.0f;
    glClearBufferfv(GL_COLOR, 0, kClearColor);
    glClearBufferfv(GL_DEPTH, 0, &kClearDepth);
    if (s.compare == 0) {
        DrawScene(s);
    } else {
        DrawCompared(s);
    }
}
