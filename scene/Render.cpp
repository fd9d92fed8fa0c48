// Drawing a frame: the scene's spheres with the current program, and a
// comparison of two states side by side.
#include "scene/Render.h"

#include "gl/GlApi.h"

#include <cmath>

#include "gl/GlErrors.h"
#include "scene/Compare.h"
#include "scene/ProbeOverlay.h"
#include "scene/Scene.h"
#include "scene/SceneTarget.h"

namespace {

// The program a side draws with and its model-view location.
struct SideProgram {
    unsigned int program = 0;
    int modelviewLoc = 0;
    bool flat = false;
};

// The state's own program is the current one; the other is looked up in
// it, built first if the page's start left it waiting.
SideProgram ProgramFor(const SceneState& s, const SceneView& view) {
    if (view.useGouraud == s.useGouraud) {
        return {s.currentProgram, s.modelviewLoc, view.flat};
    }
    if (theProgramStart.otherProgramWaits && theProgramStart.waitingIsGouraud == view.useGouraud) {
        BuildWaitingProgram();
    }
    const unsigned int program = view.useGouraud ? s.programGouraud : s.programPhong;
    return {program, glGetUniformLocation(program, kModelviewUniform), view.flat};
}

bool SameGlobal(const phGlobal& a, const phGlobal& b) {
    return a.GlobalAmbientColor.x == b.GlobalAmbientColor.x && a.GlobalAmbientColor.y == b.GlobalAmbientColor.y &&
           a.GlobalAmbientColor.z == b.GlobalAmbientColor.z && a.NumLights == b.NumLights &&
           a.LocalViewer == b.LocalViewer && a.EnableEmissive == b.EnableEmissive &&
           a.EnableDiffuse == b.EnableDiffuse && a.EnableAmbient == b.EnableAmbient &&
           a.EnableSpecular == b.EnableSpecular && a.UseHalfwayVector == b.UseHalfwayVector;
}

void SendModelview(int location, const MatrixR4& modelview) {
    modelview.ToFloatArray(theScene.matEntries);
    glUniformMatrix4fv(location, 1, GL_FALSE, theScene.matEntries);
}

// Whether a sphere of the radius at world (x, y) reaches into the eye-space
// columns [fromX, toX]: one that does not would draw nothing there.
bool Reaches(const SceneState& s, double x, double y, double radius, double fromX, double toX) {
    if (fromX == -HUGE_VAL && toX == HUGE_VAL) {
        return true;  // the whole width: the plain frame asks nothing of the sphere's place
    }
    if (!s.projection.IsAffine()) {
        return true;  // in perspective a column of the picture is no one eye-space x
    }
    VectorR3 centre(x, y, 0.0);
    s.viewMatrix.TransformPoint(centre);
    return centre.x + radius >= fromX && centre.x - radius <= toX;
}

// The lit meshes, the ring's spheres or the single shape and then the
// floor; with an edge material, each mesh's edges in it instead.
void DrawLitMeshes(SceneState& s, const SideProgram& side, double fromX, double toX, const phMaterial* edges) {
    if (s.shapes.shape != static_cast<int>(SceneShape::kRing)) {
        DrawSingleShape(s, side.modelviewLoc, side.flat, edges);
    } else {
        MatrixR4 modelview;
        for (const RingSphere& sphere : s.ring) {
            if (!Reaches(s, sphere.x, sphere.y, kRingSphereRadius, fromX, toX)) {
                continue;
            }
            UploadMaterial(s, edges != nullptr ? *edges : sphere.material);
            modelview = s.viewMatrix;
            modelview.MultTranslate(sphere.x, sphere.y, 0.0);
            SendModelview(side.modelviewLoc, modelview);
            RenderRingSphere(s, side.flat, edges != nullptr);
        }
    }
    DrawFloor(s, side.modelviewLoc, side.flat, edges);
}

// The scene's spheres with a side's program, into what the scissor leaves
// open: those that reach into the eye-space columns [fromX, toX]. The
// uniform buffer holds the side's global block.
void DrawScene(SceneState& s, const SideProgram& side, double fromX = -HUGE_VAL, double toX = HUGE_VAL) {
    glUseProgram(side.program);

    double lx[phMaxLights] = {}, ly[phMaxLights] = {};
    const phLight* inUse[phMaxLights] = {};
    const int lights = PlaceLights(s, lx, ly, inUse);
    const bool asWritten = s.space.AsWritten();
    if (asWritten) {
        phUploadLights(inUse, lights);
    } else {
        phLight spaced[phMaxLights];
        const phLight* spacedInUse[phMaxLights] = {};
        LightsInSpace(s, inUse, lights, spaced, spacedInUse);
        phUploadLights(spacedInUse, lights);
    }
    CheckGlErrors();

    // Each light's own sphere stands on the orbit in both light modes; the
    // first glows white, the others in their diffuse colour.
    MatrixR4 modelview;
    for (int i = 0; i < lights; i++) {
        if (!inUse[i]->IsEnabled || (i == 0 && s.camera.headlight) ||
            !Reaches(s, lx[i], ly[i], kLightSphereRadius, fromX, toX)) {
            continue;
        }
        modelview = s.viewMatrix;
        modelview.MultTranslate(lx[i], ly[i], 0.0);
        modelview.MultScale(kLightSphereRadius);
        SendModelview(side.modelviewLoc, modelview);
        if (i == 0) {
            UploadMaterial(s, s.lightSphereMaterial);
        } else {
            phMaterial glow = s.lightSphereMaterial;
            glow.EmissiveColor = inUse[i]->DiffuseColor;
            UploadMaterial(s, glow);
        }
        s.theSphere.Render();
    }
    CheckGlErrors();

    if (!s.shapes.overlay) {
        DrawLitMeshes(s, side, fromX, toX, nullptr);
        CheckGlErrors();
        return;
    }
    // The surface pushed back a little, so that its edges drawn at the same
    // depth lie over it everywhere.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    DrawLitMeshes(s, side, fromX, toX, nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);
    DrawLitMeshes(s, side, fromX, toX, &s.shapes.edgeMaterial);
    CheckGlErrors();
}

// Where a comparison's divider and labels go: the viewport and the
// divider's column.
struct CompareMarks {
    GLint box[4] = {0, 0, 0, 0};
    GLint split = 0;
};

// Both sides of one framing, each drawn from its view of the state: the
// left as the state is, the right in the comparison's other state, with
// its global block uploaded for it and the state's again after it. The
// scissor test is left on for the marks.
CompareMarks DrawComparedSides(SceneState& s, const Comparison& c) {
    CompareMarks m;
    GLint* box = m.box;
    glGetIntegerv(GL_VIEWPORT, box);
    const GLint split = DividerColumn(c, box[0], box[2], box[3]);
    m.split = split;
    // The divider in eye space, back through the projection: each side
    // draws only the spheres that reach into it.
    const double splitNdc = box[2] > 0 ? 2.0 * (split - box[0]) / box[2] - 1.0 : 0.0;
    const double splitX = s.projection.m[0] != 0.0 ? (splitNdc - s.projection.m[12]) / s.projection.m[0] : 0.0;
    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], split - box[0], box[3]);
    DrawScene(s, ProgramFor(s, SideView(s, c, CompareSide::kLeft)), -HUGE_VAL, splitX);
    const SceneView right = SideView(s, c, CompareSide::kRight);
    const bool ownGlobal = !SameGlobal(right.global, s.sceneGlobal);
    if (ownGlobal) {
        UploadGlobal(s, right.global);
    }
    glScissor(split, box[1], box[0] + box[2] - split, box[3]);
    DrawScene(s, ProgramFor(s, right), splitX, HUGE_VAL);
    if (ownGlobal) {
        UploadGlobal(s, s.sceneGlobal);
    }
    return m;
}

// A divider of one pixel between the sides, with the scissor test on, and
// a label at the top of each naming what it shows. They are the window's
// own colours: in linear light they go over the picture once it is
// written, not through its encoding.
void DrawCompareMarks(const SceneState& s, const Comparison& c, const CompareMarks& m) {
    static const GLfloat kDividerColor[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    static const GLfloat kHeldDividerColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glScissor(m.split, m.box[1], 1, m.box[3]);
    glClearBufferfv(GL_COLOR, 0, c.dividerHeld ? kHeldDividerColor : kDividerColor);
    glDisable(GL_SCISSOR_TEST);
    CheckGlErrors();
    DrawCompareLabels(SideLabel(s, c, CompareSide::kLeft), SideLabel(s, c, CompareSide::kRight), m.box, m.split);
}

// Off the top view the lights are drawn where they are, unless hidden for
// a picture.
void DrawHelpersOffTheTop(SceneState& s) {
    if (s.camera.kind != CameraKind::kTop && s.camera.lightHelpers) {
        DrawLightHelpers(s);
    }
}

}  // namespace

void RenderScene() {
    SceneState& s = theScene;
    if (s.runAnimation) {
        s.lightAngle = AdvanceLightAngle(s.lightAngle, s.lightStep);
    }
    // Linear light is encoded as it is written, into a target of its own;
    // the clipping view reads its picture back there. The plain frame draws
    // straight into the window.
    const bool ownTarget = (s.space.linear || s.clipping) && BeginSceneTarget(s.space.linear);
    static const GLfloat kClearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    static const GLfloat kClearDepth = 1.0f;
    glClearBufferfv(GL_COLOR, 0, kClearColor);
    glClearBufferfv(GL_DEPTH, 0, &kClearDepth);
    const Comparison& c = theComparison;
    if (!Comparing(c)) {
        DrawScene(s, {s.currentProgram, s.modelviewLoc, s.shapes.flat});
        DrawHelpersOffTheTop(s);
        if (ownTarget) {
            EndSceneTarget(s.clipping);
        }
        return;
    }
    const CompareMarks marks = DrawComparedSides(s, c);
    if (ownTarget) {
        glDisable(GL_SCISSOR_TEST);  // a blit keeps to the scissor box
        EndSceneTarget(s.clipping);
        glEnable(GL_SCISSOR_TEST);
    }
    DrawCompareMarks(s, c, marks);
    DrawHelpersOffTheTop(s);
}

