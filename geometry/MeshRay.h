// A ray met with a triangle mesh (Shapes.h) as the rasteriser fills it: of
// the triangles that face the ray's origin (counter-clockwise seen from
// there, as back-face culling keeps them), the nearest that holds the ray,
// and where on it, by its corners' barycentric weights. The probe finds
// the point under a pixel this way on any shape, in the mesh's own
// coordinates: an affine placing of the mesh keeps both the weights and the
// ray's parameter, so nothing of the mesh is moved to meet it.
#pragma once

#include "geometry/Shapes.h"
#include "math/LinearR4.h"

struct MeshRayHit {
    bool hit = false;
    double t = 0.0;                      // the point is origin + t direction
    unsigned int corner[3] = {0, 0, 0};  // the triangle's vertices, in its winding
    double weight[3] = {0.0, 0.0, 0.0};  // each corner's weight at the point; they sum to 1
};

// The nearest front-facing triangle that the ray origin + t direction meets
// for t in [0, tMost]. A ray through an edge or a corner shared by two
// triangles meets the first of them.
MeshRayHit MeetMeshAlongRay(const MeshData& mesh, const VectorR3& origin, const VectorR3& direction, double tMost);

// The radius about the mesh's origin within which all of its vertices lie:
// a ray that passes further off misses every triangle.
double MeshReach(const MeshData& mesh);
