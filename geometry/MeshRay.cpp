#include "geometry/MeshRay.h"

#include <cmath>
#include <cstddef>

namespace {

VectorR3 Corner(const MeshData& mesh, unsigned int vertex) {
    const float* v = &mesh.vertices[static_cast<std::size_t>(vertex) * kMeshStrideFloats];
    return VectorR3(v[0], v[1], v[2]);
}

}  // namespace

MeshRayHit MeetMeshAlongRay(const MeshData& mesh, const VectorR3& origin, const VectorR3& direction, double tMost) {
    MeshRayHit nearest;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const unsigned int k[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        const VectorR3 a = Corner(mesh, k[0]);
        const VectorR3 e1 = Sub(Corner(mesh, k[1]), a), e2 = Sub(Corner(mesh, k[2]), a);
        // Moeller and Trumbore's solution of origin + t d = a + u e1 + v e2.
        // Its determinant is minus d . (e1 x e2): above 0 exactly when the
        // triangle winds counter-clockwise seen from where the ray comes.
        const VectorR3 p = Cross(direction, e2);
        const double det = Dot(e1, p);
        if (!(det > 0.0)) {
            continue;  // culled, or seen edge on
        }
        const VectorR3 s = Sub(origin, a);
        const double u = Dot(s, p) / det;
        if (u < 0.0 || u > 1.0) {
            continue;
        }
        const VectorR3 q = Cross(s, e1);
        const double v = Dot(direction, q) / det;
        if (v < 0.0 || u + v > 1.0) {
            continue;
        }
        const double t = Dot(e2, q) / det;
        if (t < 0.0 || t > tMost || (nearest.hit && t >= nearest.t)) {
            continue;
        }
        nearest.hit = true;
        nearest.t = t;
        for (int c = 0; c < 3; c++) {
            nearest.corner[c] = k[c];
        }
        nearest.weight[0] = 1.0 - u - v;
        nearest.weight[1] = u;
        nearest.weight[2] = v;
    }
    return nearest;
}

double MeshReach(const MeshData& mesh) {
    double most = 0.0;
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += kMeshStrideFloats) {
        const double x = mesh.vertices[i], y = mesh.vertices[i + 1], z = mesh.vertices[i + 2];
        most = std::fmax(most, x * x + y * y + z * z);
    }
    return std::sqrt(most);
}
