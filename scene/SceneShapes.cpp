/*
 * Chooses, builds and draws the scene's single shapes, the floor under them and the flat version
 * of the ring's sphere. The setters change only host state; the next draw condenses that state
 * into a ShapeBuild, compares it with the one its uploaded mesh was made from, and uploads again
 * only where they differ. Height and scale stay out of the meshes: they come from a table row per
 * shape and go into the modelview. The draw functions need the program that owns the given
 * modelview location to be in use already.
 */
#include "scene/SceneShapes.h"

#include "gl/GlApi.h"

#include <cmath>
#include <string>

#include "geometry/Shapes.h"
#include "messages/Messages.h"
#include "scene/Lights.h"
#include "scene/Scene.h"

namespace {

// Where each shape stands: a uniform scale of its unit mesh, lowered along
// z so that it lies under the lights' orbit (in the plane z = 0), which
// then lights its top and not only its rim, and the height of the floor
// under it.
struct Placing {
    ShapeKind kind;
    double scale;
    double z;
    double floorZ;
};

const double kCubeScale = 1.5;
const double kSqrt3 = 1.7320508075688772;

// The shape number indexes both this table and kWords, so their orders must match. In the cube's
// row 1.5 * sqrt 3 is about 2.598, the distance from centre to corner: the upper corner reaches z
// = 0 and the lowest -5.196, where its floor lies.
const Placing kPlacings[kSceneShapeCount] = {
    {ShapeKind::kSphere, 1.0, 0.0, -kRingSphereRadius},         // the ring: its spheres touch the floor
    {ShapeKind::kPlane, 5.0, -1.0, -1.5},                       // the floor under it, not in it
    {ShapeKind::kCube, kCubeScale, -kCubeScale * kSqrt3, -2.0 * kCubeScale * kSqrt3},  // a corner up
    {ShapeKind::kCylinder, 1.5, -1.5, -3.0},
    {ShapeKind::kTorus, 2.5, -1.0, -2.0},
    {ShapeKind::kSphere, 2.5, -2.5, -5.0},
    {ShapeKind::kSphere, 1.0, -kModelRadius, -2.0 * kModelRadius},  // the loader fits it to the sphere's size
};

const double kFloorHalfSize = 8.0;  // past the sides of a wide window's view

const char* const kWords[kSceneShapeCount] = {"ring", "plane", "cube", "cylinder", "torus", "sphere", "model"};

// A number outside the table, such as -1, becomes 0, the ring, so that lookups through here stay
// within the arrays.
int Known(int shape) { return shape >= 0 && shape < kSceneShapeCount ? shape : 0; }

// The cube stands on a corner, turned so that three faces meet the eye:
// 45 degrees about z, then atan(sqrt 2) about x, which takes (1, 1, 1) up
// the z axis.
void StandOnCorner(MeshData* mesh) {
    const double c = 0.7071067811865476;  // cos and sin of 45 degrees
    const double ca = 1.0 / kSqrt3, sa = std::sqrt(2.0 / 3.0);
    // Traced for (1, 1, 1): the first row gives c - c = 0, the second 2 * 0.577 * 0.707 - 0.816 =
    // 0, the third 2 * 0.816 * 0.707 + 0.577 = 1.732, so the corner lands on the z axis at its
    // full distance.
    const double turn[3][3] = {{c, -c, 0.0}, {ca * c, ca * c, -sa}, {sa * c, sa * c, ca}};
    RotateMesh(mesh, turn);
}

void Upload(GlGeomMesh* mesh, const MeshData& data, bool flat) {
    mesh->Upload(flat ? FlatMesh(data) : data, 0, 1);
}

// Translating before scaling keeps z in world units; the other way round the plane's -1 would
// become -5 under its scale of 5.
MatrixR4 Placed(const MatrixR4& view, double z, double scale) {
    MatrixR4 modelview = view;
    modelview.MultTranslate(0.0, 0.0, z);
    modelview.MultScale(scale);
    return modelview;
}

// glUniformMatrix4fv writes to the program in use, so location must come from that one.
// theScene.matEntries is shared scratch space, overwritten by each matrix sent.
void SendModelview(int location, const MatrixR4& modelview) {
    modelview.ToFloatArray(theScene.matEntries);
    glUniformMatrix4fv(location, 1, GL_FALSE, theScene.matEntries);
}

void Draw(const GlGeomMesh& mesh, bool edges) {
    if (edges) {
        mesh.RenderEdges();
    } else {
        mesh.Render();
    }
}

}  // namespace

const char* SceneShapeWord(int shape) { return kWords[Known(shape)]; }

// An empty path unloads the model, and a shown model then gives way to the ring. A refused file
// returns before the shape is touched.
bool SetSceneModel(SceneShapes* shapes, const std::string& path) {
    if (path.empty()) {
        shapes->model.mesh = MeshData();
        shapes->model.path.clear();
        // Counted up, not reset: if version 1 is in OpenGL, unloading makes 2 and the next load 3,
        // which cannot be mistaken for the mesh still uploaded.
        shapes->model.version++;
        if (shapes->shape == static_cast<int>(SceneShape::kModel)) {
            shapes->shape = static_cast<int>(SceneShape::kRing);
        }
        return true;
    }
    if (!LoadSceneModel(path, &shapes->model)) {
        return false;
    }
    shapes->shape = static_cast<int>(SceneShape::kModel);
    return true;
}

void SetSceneModelNormals(SceneShapes* shapes, bool byFace) {
    if (shapes->model.normalsByFace == byFace) {
        return;
    }
    // Set before the load because LoadSceneModel reads the choice from the model itself. With no
    // model loaded it just waits for the next file.
    shapes->model.normalsByFace = byFace;
    if (!shapes->model.path.empty() && !LoadSceneModel(shapes->model.path, &shapes->model)) {
        shapes->model.normalsByFace = !byFace;  // the mesh that draws still has the others
    }
}

bool SetSceneShape(SceneShapes* shapes, int shape) {
    // The path serves as the sign that a model is loaded, since unloading clears it.
    if (shape == static_cast<int>(SceneShape::kModel) && shapes->model.path.empty()) {
        ReportMessage("Orvanel: shape=model shows a model once one is loaded (model=FILE); the shape stays " +
                      std::string(SceneShapeWord(shapes->shape)) + ".\n");
        return false;
    }
    shapes->shape = Known(shape);
    return true;
}

void SceneShapes::DeleteGlObjects() {
    for (int flat = 0; flat < 2; flat++) {
        shapeMesh[flat].mesh.DeleteGlObjects();
        floorMesh[flat].DeleteGlObjects();
    }
    flatSphere.DeleteGlObjects();
    // Also clears the recorded builds and counts, so that nothing still describes the deleted
    // meshes.
    ForgetGlObjects();
}

void SceneShapes::ForgetGlObjects() {
    for (int flat = 0; flat < 2; flat++) {
        shapeMesh[flat].mesh.ForgetGlObjects();
        shapeMesh[flat].build = ShapeBuild();
        floorMesh[flat].ForgetGlObjects();
    }
    flatSphere.ForgetGlObjects();
    flatSphereSlices = flatSphereStacks = 0;
}

void RenderRingSphere(SceneState& s, bool flat, bool edges) {
    if (!flat) {
        if (edges) {
            s.theSphere.RenderEdges();
        } else {
            s.theSphere.Render();
        }
        return;
    }
    SceneShapes& shapes = s.shapes;
    const int slices = s.theSphere.GetNumSlices(), stacks = s.theSphere.GetNumStacks();
    // The flat sphere follows the resolution of theSphere: it is rebuilt only after a change of
    // slices or stacks, and calls in between just draw it.
    if (!shapes.flatSphere.Uploaded() || shapes.flatSphereSlices != slices || shapes.flatSphereStacks != stacks) {
        Upload(&shapes.flatSphere, BuildShape(ShapeKind::kSphere, slices, stacks), true);
        shapes.flatSphereSlices = slices;
        shapes.flatSphereStacks = stacks;
    }
    if (edges) {
        shapes.flatSphere.RenderEdges();
    } else {
        shapes.flatSphere.Render();
    }
}

ShapeBuild SingleShapeBuild(const SceneShapes& shapes) {
    ShapeBuild build;
    build.shape = Known(shapes.shape);
    if (build.shape == static_cast<int>(SceneShape::kModel)) {
        build.modelVersion = shapes.model.version;
        // Slices, stacks and smoothing keep their defaults here, as they have no effect on a
        // loaded mesh and changing them should not upload it again.
        return build;
    }
    build.slices = shapes.slices;
    build.stacks = shapes.stacks;
    // cubeSmooth counts for the cube alone, so switching it leaves the other shapes' builds equal.
    build.smooth = kPlacings[build.shape].kind == ShapeKind::kCube && shapes.cubeSmooth;
    return build;
}

MeshData BuildSingleShape(const SceneShapes& shapes, const ShapeBuild& build) {
    if (build.shape == static_cast<int>(SceneShape::kModel)) {
        return shapes.model.mesh;
    }
    const ShapeKind kind = kPlacings[Known(build.shape)].kind;
    MeshData mesh = BuildShape(kind, build.slices, build.stacks, build.smooth);
    // The turn goes into the vertices, which leaves only a shift and a uniform scale for
    // SingleShapeModelview.
    if (kind == ShapeKind::kCube) {
        StandOnCorner(&mesh);
    }
    return mesh;
}

MatrixR4 SingleShapeModelview(const SceneState& s) {
    const Placing& placing = kPlacings[Known(s.shapes.shape)];
    return Placed(s.viewMatrix, placing.z, placing.scale);
}

MeshData BuildFloor() { return BuildShape(ShapeKind::kPlane, kFloorQuads, kFloorQuads); }

// Only the height varies with the shape, so one floor mesh serves them all.
MatrixR4 FloorModelview(const SceneState& s) {
    return Placed(s.viewMatrix, kPlacings[Known(s.shapes.shape)].floorZ, kFloorHalfSize);
}

// A non-null edges does two things: it draws the mesh as edges and replaces the shape's material.
void DrawSingleShape(SceneState& s, int modelviewLoc, bool flat, const phMaterial* edges) {
    SceneShapes& shapes = s.shapes;
    const ShapeBuild build = SingleShapeBuild(shapes);
    const bool model = build.shape == static_cast<int>(SceneShape::kModel);
    if (model && shapes.model.mesh.indices.empty()) {
        return;
    }
    // Flat and smooth have a slot each, so switching back to one whose build still matches needs
    // no upload.
    SceneShapes::ShapeMesh& built = shapes.shapeMesh[flat ? 1 : 0];
    if (!built.mesh.Uploaded() || !(built.build == build)) {
        // A model's mesh goes up as it is held, not copied first.
        if (model) {
            Upload(&built.mesh, shapes.model.mesh, flat);
        } else {
            Upload(&built.mesh, BuildSingleShape(shapes, build), flat);
        }
        built.build = build;
    }
    UploadMaterial(s, edges != nullptr ? *edges : s.ring[0].material);
    SendModelview(modelviewLoc, SingleShapeModelview(s));
    Draw(built.mesh, edges != nullptr);
}

void DrawFloor(SceneState& s, int modelviewLoc, bool flat, const phMaterial* edges) {
    SceneShapes& shapes = s.shapes;
    if (!shapes.floor) {
        return;
    }
    GlGeomMesh& floor = shapes.floorMesh[flat ? 1 : 0];
    // BuildFloor depends on no state, so being uploaded is enough and there is no build to
    // compare.
    if (!floor.Uploaded()) {
        Upload(&floor, BuildFloor(), flat);
    }
    UploadMaterial(s, edges != nullptr ? *edges : shapes.floorMaterial);
    SendModelview(modelviewLoc, FloorModelview(s));
    Draw(floor, edges != nullptr);
}
