// Drawing a frame: the scene's spheres with the current program, and a
// comparison of two states side by side.
#include "scene/Render.h"

#include "gl/GlApi.h"

#include <cmath>

#include "gl/GlErrors.h"
#include "scene/ProbeOverlay.h"
#include "scene/Scene.h"

namespace {

void SendModelview(const MatrixR4& modelview) {
    modelview.ToFloatArray(theScene.matEntries);
    glUniformMatrix4fv(theScene.modelviewLoc, 1, GL_FALSE, theScene.matEntries);
}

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

