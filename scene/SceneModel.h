// The model a user loads (model=FILE) to stand where a single shape
// stands: read into host memory by the build's importer, centred and
// scaled to the scene's size, and kept until another loads in its place.
// A file that is refused leaves the model held before, and its mesh in
// OpenGL, as they were.
#pragma once

#include <string>

#include "geometry/Shapes.h"
#include "math/LinearR4.h"

// Whether this build reads model files at all: the desktop builds do, through
// assimp; the page refuses shape=model until its importer comes.
extern const bool kSceneLoadsModels;

// A model fits the sphere of this radius about its centre, the large
// sphere's, and stands as low as that sphere, under the lights' orbit.
constexpr double kModelRadius = 2.5;

struct SceneModel {
    std::string path;   // as given, UTF-8; empty while none is loaded
    MeshData mesh;      // in the scene's units, normals made where the file had none
    VectorR3 centre;    // the middle of the file's box, in its units
    double scale = 1.0;  // from the file's units to the scene's
    // Counts the loads, so that the meshes in OpenGL follow a new one.
    int version = 0;
    // How normals are made for a file that has none: smooth across the
    // edges that bend less than the loader's crease, or each face its own.
    bool normalsByFace = false;
};

// Reads the file into *model, in place of what it held, its normals made
// as model->normalsByFace says where it has none; false, with the
// importer's one line naming the file and why, and *model unchanged, for a
// file that is refused (a build without an importer refuses every file).
// Says on a successful load where the model was centred and how it was
// scaled.
bool LoadSceneModel(const std::string& path, SceneModel* model);
