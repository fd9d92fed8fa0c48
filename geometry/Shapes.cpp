/*
 * Turns a shape's kind and its slice and stack counts into vertex and index arrays, and reworks
 * finished meshes. BuildShape has CountsOf clamp the counts to BoundsOf, then hands them to one
 * builder, which appends vertices through PutVertex and joins its grids by index with PutGrid; the
 * sphere alone is filled by GlGeomSphere. The builders do no clamping of their own, and those that
 * pass base 0 to PutGrid need an empty mesh. FlatMesh and RotateMesh work on any mesh in the same
 * six-float layout.
 */
#include "geometry/Shapes.h"

#include <cassert>
#include <cmath>
#include <cstddef>

#include "geometry/GlGeomSphere.h"

namespace {

const double kTwoPi = 6.283185307179586;

int Hold(int count, int least, int most) { return count < least ? least : count > most ? most : count; }

// Appends one whole vertex, position before normal. Adding six floats at a time keeps VertexCount,
// a division by the stride, equal to the index the next vertex will get.
void PutVertex(MeshData* mesh, double px, double py, double pz, double nx, double ny, double nz) {
    mesh->vertices.insert(mesh->vertices.end(),
                          {static_cast<float>(px), static_cast<float>(py), static_cast<float>(pz),
                           static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)});
}

// The two triangles of every quad of a grid whose vertex (i, j) is
// base + j * columns + i, where columns is S, with column S wrapping to
// column 0, or S + 1; rows wrap the same way.
void PutGrid(MeshData* mesh, int base, int slices, int stacks, bool wrapColumns, bool wrapRows) {
    // Without wrapping, i + 1 reaches at most S, so the remainders in at() change nothing: for S =
    // 2, T = 1 and base 0 the first quad gives (0, 1, 4) and (0, 4, 3). With wrapping and S = 4,
    // the last quad's column 4 becomes column 0, which closes the ring without repeated vertices.
    const int columns = wrapColumns ? slices : slices + 1;
    const int rows = wrapRows ? stacks : stacks + 1;
    auto at = [&](int i, int j) {
        return static_cast<unsigned int>(base + (j % rows) * columns + (i % columns));
    };
    for (int j = 0; j < stacks; j++) {
        for (int i = 0; i < slices; i++) {
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1),
                                                       at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
}

// The grid's coordinate of line k of n, from -1 to 1; both ends exact, so
// that the cube's edges lie exactly on its faces' planes.
double Across(int k, int n) { return k == n ? 1.0 : -1.0 + 2.0 * k / n; }

void BuildPlane(MeshData* mesh, int slices, int stacks) {
    // Rows outside and columns inside is the order PutGrid's numbering relies on; swapping the
    // loops would join the wrong vertices.
    for (int j = 0; j <= stacks; j++) {
        for (int i = 0; i <= slices; i++) {
            PutVertex(mesh, Across(i, slices), Across(j, stacks), 0.0, 0.0, 0.0, 1.0);
        }
    }
    PutGrid(mesh, 0, slices, stacks, false, false);
}

// Each face: its outward normal N and the grid's directions U and V, with
// U x V = N, so that the grid's triangles wind counter-clockwise outside.
struct CubeFace {
    double n[3], u[3], v[3];
};
const CubeFace kCubeFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

void BuildCube(MeshData* mesh, int slices, int stacks, bool smoothCorners) {
    for (const CubeFace& face : kCubeFaces) {
        // Taken before the face adds its vertices, so that PutGrid numbers from this face's first
        // corner: with one quad a face, the bases are 0, 4, 8 and so on.
        const int base = mesh->VertexCount();
        for (int j = 0; j <= stacks; j++) {
            for (int i = 0; i <= slices; i++) {
                const double a = Across(i, slices), b = Across(j, stacks);
                double p[3], n[3];
                for (int k = 0; k < 3; k++) {
                    p[k] = face.n[k] + a * face.u[k] + b * face.v[k];
                    n[k] = face.n[k];
                }
                if (smoothCorners) {
                    // The faces a point lies on are the axes where it reaches
                    // the cube's side; their normals' sum, normalised.
                    double length = 0.0;
                    for (int k = 0; k < 3; k++) {
                        // Comparing with exactly 1 works because Across has exact ends and u and v
                        // are 0 on the face's own axis. That axis therefore always counts, and
                        // length is at least 1 before the root. The corner (1, 1, 1) gets about
                        // 0.577 on each axis, the edge point (1, 1, 0) about 0.707 on two, and a
                        // point inside the face keeps the face's normal.
                        n[k] = std::fabs(p[k]) == 1.0 ? p[k] : 0.0;
                        length += n[k] * n[k];
                    }
                    length = std::sqrt(length);
                    for (double& x : n) {
                        x /= length;
                    }
                }
                PutVertex(mesh, p[0], p[1], p[2], n[0], n[1], n[2]);
            }
        }
        PutGrid(mesh, base, slices, stacks, false, false);
    }
}

// Column i's direction from the axis: the side's grid runs round with the
// angle and up y, and that order winds it counter-clockwise outside.
void Radial(int i, int slices, double* x, double* z) {
    // Column 0 points along +x and, with four slices, column 1 along -z.
    const double theta = kTwoPi * i / slices;
    *x = std::cos(theta);
    *z = -std::sin(theta);
}

void BuildCylinder(MeshData* mesh, int slices, int stacks) {
    for (int j = 0; j <= stacks; j++) {
        for (int i = 0; i < slices; i++) {
            double x = 0.0, z = 0.0;
            Radial(i, slices, &x, &z);
            PutVertex(mesh, x, Across(j, stacks), z, x, 0.0, z);
        }
    }
    PutGrid(mesh, 0, slices, stacks, true, false);
    // The caps: a centre, then the rim, each cap's own normal.
    for (const double y : {1.0, -1.0}) {
        // The rim repeats the side's end positions because a vertex holds a single normal, and the
        // cap's differs from the side's. For S = 4 and T = 1 the side takes vertices 0 to 7, the
        // top's centre is 8 with its rim at 9 to 12, and the bottom's centre is 13.
        const unsigned int centre = static_cast<unsigned int>(mesh->VertexCount());
        PutVertex(mesh, 0.0, y, 0.0, 0.0, y, 0.0);
        for (int i = 0; i < slices; i++) {
            double x = 0.0, z = 0.0;
            Radial(i, slices, &x, &z);
            PutVertex(mesh, x, y, z, 0.0, y, 0.0);
        }
        for (int i = 0; i < slices; i++) {
            const unsigned int a = centre + 1 + static_cast<unsigned int>(i);
            // The remainder closes the fan: in the same example the top's last triangle is (8, 12,
            // 9).
            const unsigned int b = centre + 1 + static_cast<unsigned int>((i + 1) % slices);
            // Seen from above the top, the rim runs counter-clockwise.
            if (y > 0.0) {
                mesh->indices.insert(mesh->indices.end(), {centre, a, b});
            } else {
                mesh->indices.insert(mesh->indices.end(), {centre, b, a});
            }
        }
    }
}

void BuildTorus(MeshData* mesh, int slices, int stacks) {
    const double tube = kTorusTube;
    for (int j = 0; j < stacks; j++) {
        const double psi = kTwoPi * j / stacks;
        const double c = std::cos(psi), s = std::sin(psi);
        for (int i = 0; i < slices; i++) {
            const double phi = kTwoPi * i / slices;
            const double cp = std::cos(phi), sp = std::sin(phi);
            // The normal is the direction from the tube's centre line, (cp, sp, 0), to the point,
            // and has length 1 without normalising. At phi = 0 the point lies at x = 1.4 for psi =
            // 0 and at x = 0.6 for psi = pi, where the normal points back to the axis.
            PutVertex(mesh, (1.0 + tube * c) * cp, (1.0 + tube * c) * sp, tube * s, c * cp, c * sp, s);
        }
    }
    PutGrid(mesh, 0, slices, stacks, true, true);
}

void BuildSphere(MeshData* mesh, int slices, int stacks) {
    // Serves only to compute the mesh: no buffers are initialised on it. Its constructor does not
    // clamp, so the counts must arrive within bounds, and both lines must get the same ones, since
    // SphereCounts sizes the arrays that FillMeshBuffers writes.
    const GlGeomSphere sphere(slices, stacks);
    const SphereCounts counts = SphereCounts::For(slices, stacks, true, false);
    // Resized, not just reserved, because FillMeshBuffers writes through plain pointers.
    mesh->vertices.resize(static_cast<std::size_t>(counts.vertexFloats));
    mesh->indices.resize(static_cast<std::size_t>(counts.indices));
    sphere.FillMeshBuffers(mesh->vertices.data(), mesh->indices.data(), 0, kMeshNormalOffset, -1,
                           kMeshStrideFloats);
}

}  // namespace

ShapeBounds BoundsOf(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::kPlane:
        case ShapeKind::kCube: return {1, kMostQuads, 1, kMostQuads};
        // Only the slices go round a circle here, so one stack is enough; the torus closes both
        // ways and needs three of each.
        case ShapeKind::kCylinder: return {3, kMostQuads, 1, kMostQuads};
        case ShapeKind::kTorus: return {3, kMostQuads, 3, kMostQuads};
        case ShapeKind::kSphere:
            return {GlGeomSphere::kMinCount, GlGeomSphere::kMaxCount, GlGeomSphere::kMinCount,
                    GlGeomSphere::kMaxCount};
    }
    return {1, kMostQuads, 1, kMostQuads};
}

MeshCounts CountsOf(ShapeKind kind, int slices, int stacks) {
    const ShapeBounds bounds = BoundsOf(kind);
    const int s = Hold(slices, bounds.leastSlices, bounds.mostSlices);
    const int t = Hold(stacks, bounds.leastStacks, bounds.mostStacks);
    switch (kind) {
        case ShapeKind::kPlane: return {s, t, (s + 1) * (t + 1), 6 * s * t};
        case ShapeKind::kCube: return {s, t, 6 * (s + 1) * (t + 1), 36 * s * t};
        // Side grid plus two fans: a request for 2 slices and 1 stack is held to 3 and 1, giving 3
        // * 2 + 2 * 4 = 14 vertices and 18 + 18 = 36 indices.
        case ShapeKind::kCylinder: return {s, t, s * (t + 1) + 2 * (s + 1), 6 * s * t + 6 * s};
        case ShapeKind::kTorus: return {s, t, s * t, 6 * s * t};
        case ShapeKind::kSphere: {
            const SphereCounts sphere = SphereCounts::For(s, t, true, false);
            return {s, t, sphere.vertices, sphere.indices};
        }
    }
    return {s, t, 0, 0};
}

MeshData BuildShape(ShapeKind kind, int slices, int stacks, bool smoothCorners) {
    // The builders get these clamped counts, not the arguments, so the mesh agrees with what
    // CountsOf tells a caller who passes the same request.
    const MeshCounts counts = CountsOf(kind, slices, stacks);
    MeshData mesh;
    mesh.vertices.reserve(static_cast<std::size_t>(counts.vertices) * kMeshStrideFloats);
    mesh.indices.reserve(static_cast<std::size_t>(counts.indices));
    switch (kind) {
        case ShapeKind::kPlane: BuildPlane(&mesh, counts.slices, counts.stacks); break;
        case ShapeKind::kCube: BuildCube(&mesh, counts.slices, counts.stacks, smoothCorners); break;
        case ShapeKind::kCylinder: BuildCylinder(&mesh, counts.slices, counts.stacks); break;
        case ShapeKind::kTorus: BuildTorus(&mesh, counts.slices, counts.stacks); break;
        case ShapeKind::kSphere: BuildSphere(&mesh, counts.slices, counts.stacks); break;
    }
    // A change to a builder's loops has to be matched in CountsOf's formulas; these checks vanish
    // when NDEBUG is defined.
    assert(mesh.VertexCount() == counts.vertices && "a shape writes exactly the vertices it counts");
    assert(static_cast<int>(mesh.indices.size()) == counts.indices && "a shape writes exactly the indices it counts");
    return mesh;
}

void FaceNormal(const float* a, const float* b, const float* c, float normal[3]) {
    const float* corner[3] = {a, b, c};
    // The cross product of two edges in double precision: a long thin
    // triangle of a fine mesh keeps its direction.
    double e1[3], e2[3];
    for (int k = 0; k < 3; k++) {
        e1[k] = static_cast<double>(corner[1][k]) - corner[0][k];
        e2[k] = static_cast<double>(corner[2][k]) - corner[0][k];
    }
    // e1 x e2 points to the side from which a, b, c run counter-clockwise: (0,0,0), (1,0,0),
    // (0,1,0) give +z.
    double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // With no area the cross product has no direction, so the corners' stored normals are summed
    // instead; each pointer must therefore reach a whole vertex, not just a position.
    if (length == 0.0) {
        for (int k = 0; k < 3; k++) {
            n[k] = static_cast<double>(corner[0][kMeshNormalOffset + k]) + corner[1][kMeshNormalOffset + k] +
                   corner[2][kMeshNormalOffset + k];
        }
        length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
    for (int k = 0; k < 3; k++) {
        // Normals that cancel out leave length 0, and the result is then the zero vector instead
        // of a division by zero.
        normal[k] = static_cast<float>(length > 0.0 ? n[k] / length : 0.0);
    }
}

MeshData FlatMesh(const MeshData& mesh) {
    MeshData flat;
    flat.vertices.reserve(mesh.indices.size() * kMeshStrideFloats);
    flat.indices.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const float* corner[3];
        for (int k = 0; k < 3; k++) {
            // These pointers stay valid through the loop because only flat grows, never mesh.
            corner[k] = &mesh.vertices[static_cast<std::size_t>(mesh.indices[t + k]) * kMeshStrideFloats];
        }
        float n[3];
        FaceNormal(corner[0], corner[1], corner[2], n);
        for (int k = 0; k < 3; k++) {
            // Read before PutVertex appends, so the count is the new vertex's own index, t + k.
            flat.indices.push_back(static_cast<unsigned int>(flat.VertexCount()));
            PutVertex(&flat, corner[k][0], corner[k][1], corner[k][2], n[0], n[1], n[2]);
        }
    }
    return flat;
}

// Turns normals by the same matrix as positions, which is right only for a rotation: with uneven
// scaling they would no longer stand square to the surface.
void RotateMesh(MeshData* mesh, const double rotation[3][3]) {
    for (std::size_t v = 0; v + kMeshStrideFloats <= mesh->vertices.size(); v += kMeshStrideFloats) {
        for (const int offset : {0, kMeshNormalOffset}) {
            float* x = &mesh->vertices[v + static_cast<std::size_t>(offset)];
            // Copied first because each row needs all three old values. For rows (0,-1,0),
            // (1,0,0), (0,0,1), the vector (1,0,0) becomes (0,1,0); read in place, the second row
            // would see the new x of 0.
            const double in[3] = {x[0], x[1], x[2]};
            for (int r = 0; r < 3; r++) {
                x[r] = static_cast<float>(rotation[r][0] * in[0] + rotation[r][1] * in[1] + rotation[r][2] * in[2]);
            }
        }
    }
}
