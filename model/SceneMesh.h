// The loader's work on the scene assimp read, apart from the file and its
// refusals (ModelFile.cpp): counting what the nodes place, giving shared
// corners vertices of their own before normals are made, and writing every
// placed mesh into one ModelMesh in the scene's units.
#pragma once

#include <vector>

#include <assimp/matrix4x4.h>

#include "model/ModelFile.h"

struct aiMesh;
struct aiScene;

// A mesh as a node places it: the product of the node's transform and its
// parents'. A mesh that two nodes name is placed twice.
struct PlacedMesh {
    unsigned int mesh = 0;
    aiMatrix4x4 transform;
};

struct SceneCount {
    std::vector<PlacedMesh> placed;
    unsigned long long triangles = 0;  // a polygon of n corners counts n - 2
    bool polygons = false;             // faces of more than three corners
    bool everyMeshHasNormals = true;   // of those with triangles; zero normals are none
    bool inRange = true;               // else a node's mesh or a face's corner is not there
};

// Walks the nodes from the root; the faces are read, the scene not changed.
SceneCount CountScene(const aiScene& scene);

// Gives every corner of a triangle a vertex of its own and keeps only the
// positions, so that assimp's smooth normals can keep a crease that the
// file's shared vertices would hide. Points and lines go.
void UnshareTriangleCorners(aiMesh* mesh);

// Writes every placed mesh's triangles, centred on their bounding box and
// scaled so that its half diagonal becomes options.radius, into
// model->mesh, and sets model->centre and model->scale. With byFace each
// triangle gets three vertices with its face's normal, else the meshes'
// own normals are used. False, with the mesh unfinished, when a corner is
// not finite.
bool WritePlacedMeshes(const aiScene& scene, const SceneCount& count, bool byFace, double radius,
                       LoadedModel* model);
