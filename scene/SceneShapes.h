// What the scene lights besides its ring: one shape in the ring's place,
// a floor under either, and the faceted ("flat") drawing of every lit mesh.
// The meshes are made when a frame first needs them and again when their
// tessellation changes; a scene that shows the ring alone, smooth and
// without a floor, never makes one and makes no call for them.
#pragma once

#include "geometry/GlGeomMesh.h"
#include "lighting/DurEdodu.h"
#include "scene/SceneModel.h"

// The words of the shape setting, in its order; the first, the ring of six
// spheres, is the start. The last, a loaded model, is a word only where the
// build loads models (kSceneLoadsModels).
enum class SceneShape { kRing, kPlane, kCube, kCylinder, kTorus, kSphere, kModel };
constexpr int kSceneShapeCount = 7;
const char* SceneShapeWord(int shape);

// The start's tessellation of a single shape: the sphere mesh's own.
constexpr int kStartShapeRes = 16;
// The floor's quads each way: fine enough that Gouraud shows a spot's disc.
constexpr int kFloorQuads = 64;

// What the single shape's mesh is made from: two equal ones make the same
// mesh, bit for bit.
struct ShapeBuild {
    int shape = -1, slices = 0, stacks = 0;
    bool smooth = false;  // the cube's corners
    int modelVersion = 0;  // a model's mesh is its file's, whatever the tessellation
    bool operator==(const ShapeBuild& o) const {
        return shape == o.shape && slices == o.slices && stacks == o.stacks && smooth == o.smooth &&
               modelVersion == o.modelVersion;
    }
};

struct SceneShapes {
    int shape = static_cast<int>(SceneShape::kRing);
    int slices = kStartShapeRes;  // held to each shape's bounds as it is built (Shapes.h)
    int stacks = kStartShapeRes;
    bool cubeSmooth = false;
    bool floor = false;
    bool flat = false;  // every lit mesh by its faces: shading=flat
    bool overlay = false;  // every lit mesh's edges drawn over it

    SceneModel model;  // what shape=model draws, once a file has loaded

    phMaterial floorMaterial;
    phMaterial edgeMaterial;  // black whatever the lighting: the edges show on any lit surface

    // The meshes in OpenGL, each with what it was built from: the smooth
    // one and the flat one apart, so that compare=flat draws both sides of
    // a frame without building either again.
    struct ShapeMesh {
        GlGeomMesh mesh;
        ShapeBuild build;
    };
    ShapeMesh shapeMesh[2];  // [flat]
    GlGeomMesh flatSphere;   // the ring's spheres by their faces
    int flatSphereSlices = 0, flatSphereStacks = 0;
    GlGeomMesh floorMesh[2];  // [flat]

    void DeleteGlObjects();
    void ForgetGlObjects();
};

struct SceneState;
class MatrixR4;

// model=PATH: loads the file in place of the model held and shows it
// (shape=model); a refused file changes nothing. The empty path lets the
// model go, and the ring stands in its place. False when refused.
bool SetSceneModel(SceneShapes* shapes, const std::string& path);
// model.normals: how a file without normals gets them; a model loaded is
// loaded again with them (and kept as it was if that is refused).
void SetSceneModelNormals(SceneShapes* shapes, bool byFace);
// shape=K: a model only once one is loaded, else the shape stays as it was
// and a line says why. False then.
bool SetSceneShape(SceneShapes* shapes, int shape);
// What the single shape is made from now, its counts as set.
ShapeBuild SingleShapeBuild(const SceneShapes& shapes);
// The single shape's smooth mesh as it is uploaded (its faceted one is
// FlatMesh of it), and the model-view it is drawn with; the same for the
// floor. The drawing and the probe take them from here alike.
MeshData BuildSingleShape(const SceneShapes& shapes, const ShapeBuild& build);
MatrixR4 SingleShapeModelview(const SceneState& s);
MeshData BuildFloor();
MatrixR4 FloorModelview(const SceneState& s);

// Draws a ring sphere with the sphere mesh, or, flat, with its per-face
// version; with edges, the mesh's edges.
void RenderRingSphere(SceneState& s, bool flat, bool edges = false);
// The single shape in the ring's place, with the first ring sphere's
// material, or its edges in the material given; the shape's modelview
// through the uniform at modelviewLoc.
void DrawSingleShape(SceneState& s, int modelviewLoc, bool flat, const phMaterial* edges = nullptr);
// The floor under the shape drawn, when it is on; the same way.
void DrawFloor(SceneState& s, int modelviewLoc, bool flat, const phMaterial* edges = nullptr);
