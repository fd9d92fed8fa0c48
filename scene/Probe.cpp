#include "scene/Probe.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "geometry/MeshRay.h"
#include "math/ViewMatrices.h"
#include "scene/Scene.h"

namespace {

const char* const kRingNames[6] = {"red", "yellow", "green", "cyan", "blue", "magenta"};

// A mesh as the buffers hold it, on the host, with the reach of its
// vertices about its origin.
struct HostMesh {
    MeshData data;
    double reach = 0.0;
    void Make(MeshData made) {
        data = std::move(made);
        reach = MeshReach(data);
    }
};

// The meshes the probe meets, each kept for what it was made from and made
// again when that changes: made only once a probe asks, so that a scene
// never probed holds none of them.
struct ProbeMeshes {
    HostMesh sphere;  // the ring's and the lights' spheres
    int sphereSlices = 0, sphereStacks = 0;
    HostMesh shape;
    ShapeBuild shapeBuild;
    HostMesh floor;
};

ProbeMeshes& Meshes() {
    static ProbeMeshes meshes;
    return meshes;
}

const HostMesh& SphereMesh(const GlGeomSphere& sphere) {
    ProbeMeshes& m = Meshes();
    if (m.sphere.data.indices.empty() || m.sphereSlices != sphere.GetNumSlices() ||
        m.sphereStacks != sphere.GetNumStacks()) {
        m.sphere.Make(BuildShape(ShapeKind::kSphere, sphere.GetNumSlices(), sphere.GetNumStacks()));
        m.sphereSlices = sphere.GetNumSlices();
        m.sphereStacks = sphere.GetNumStacks();
    }
    return m.sphere;
}

const HostMesh& ShapeMesh(const SceneShapes& shapes) {
    ProbeMeshes& m = Meshes();
    const ShapeBuild build = SingleShapeBuild(shapes);
    if (m.shape.data.indices.empty() || !(m.shapeBuild == build)) {
        m.shape.Make(BuildSingleShape(shapes, build));
        m.shapeBuild = build;
    }
    return m.shape;
}

const HostMesh& FloorMesh() {
    ProbeMeshes& m = Meshes();
    if (m.floor.data.indices.empty()) {
        m.floor.Make(BuildFloor());
    }
    return m.floor;
}

// The pixel's ray in eye space: from the near plane (t = 0) to the far
// one (t = 1): outside that span nothing is drawn.
struct EyeRay {
    VectorR3 from, along;
};

// A surface drawn in the frame, as the probe meets it.
struct Surface {
    ProbeSurface kind;
    int sphere, light, shape;
    phMaterial material;
    const HostMesh* mesh;
    MatrixR4 modelview;
    double radius;  // of the exact sphere it stands for; 0 for none
    bool faceted;
};

// Where the ray enters and leaves the sphere of the radius about c: false
// when it passes by.
bool Crosses(const VectorR3& from, const VectorR3& along, const VectorR3& c, double radius, double* in,
             double* out) {
    const VectorR3 offset = Sub(from, c);
    const double a = Dot(along, along), b = Dot(offset, along), k = Dot(offset, offset) - radius * radius;
    const double inside = b * b - a * k;
    if (a == 0.0 || inside < 0.0) {
        return false;
    }
    *in = (-b - std::sqrt(inside)) / a;
    *out = (-b + std::sqrt(inside)) / a;
    return true;
}

// The ray against the surface's triangles, in the mesh's own coordinates,
// nearer than t = *nearest; the hit, if any, lowers *nearest.
bool MeetSurface(const Surface& surface, const EyeRay& ray, double* nearest, MeshRayHit* hit) {
    MatrixR4 toModel;
    if (!Inverse(surface.modelview, &toModel)) {
        return false;
    }
    const VectorR3 from = ProjectPoint(toModel, ray.from);
    VectorR3 along = ray.along;
    toModel.TransformDirection(along);
    double in = 0.0, out = 0.0;
    if (!Crosses(from, along, VectorR3(), surface.mesh->reach, &in, &out) || out < 0.0 || in > *nearest) {
        return false;
    }
    const MeshRayHit met = MeetMeshAlongRay(surface.mesh->data, from, along, *nearest);
    if (!met.hit) {
        return false;
    }
    *nearest = met.t;
    *hit = met;
    return true;
}

VectorR3 Attribute(const MeshData& mesh, unsigned int vertex, int offset) {
    const float* v = &mesh.vertices[static_cast<std::size_t>(vertex) * kMeshStrideFloats + offset];
    return VectorR3(v[0], v[1], v[2]);
}

// The probe's point from the surface and the triangle met.
void Describe(const Surface& surface, const EyeRay& ray, const MeshRayHit* hit, ProbePoint* probe) {
    probe->hit = true;
    probe->surface = surface.kind;
    probe->sphere = surface.sphere;
    probe->light = surface.light;
    probe->shape = surface.shape;
    probe->material = surface.material;
    probe->faceted = surface.faceted;
    if (hit != nullptr) {
        const MeshData& mesh = surface.mesh->data;
        const float* corners[3];
        probe->onMesh = true;
        probe->meshPoint = probe->meshNormal = VectorR3();
        for (int i = 0; i < 3; i++) {
            corners[i] = &mesh.vertices[static_cast<std::size_t>(hit->corner[i]) * kMeshStrideFloats];
            probe->corner[i] = Attribute(mesh, hit->corner[i], 0);
            surface.modelview.TransformPoint(probe->corner[i]);
            probe->cornerNormal[i] = Attribute(mesh, hit->corner[i], kMeshNormalOffset);
            surface.modelview.TransformDirection(probe->cornerNormal[i]);
            probe->weight[i] = hit->weight[i];
            probe->meshPoint = AddScaled(probe->meshPoint, hit->weight[i], probe->corner[i]);
            probe->meshNormal = AddScaled(probe->meshNormal, hit->weight[i], probe->cornerNormal[i]);
        }
        float face[3];
        FaceNormal(corners[0], corners[1], corners[2], face);
        probe->faceNormal.Set(face[0], face[1], face[2]);
        surface.modelview.TransformDirection(probe->faceNormal);
        probe->point = probe->meshPoint;
        probe->normal = Normalized(probe->meshNormal);
    }
    if (surface.radius > 0.0) {
        // Where the ray meets the exact sphere the mesh is inscribed in: it
        // enters that sphere no later than the mesh.
        VectorR3 centre;
        surface.modelview.TransformPoint(centre);
        double in = 0.0, out = 0.0;
        if (Crosses(ray.from, ray.along, centre, surface.radius, &in, &out)) {
            probe->exactSphere = true;
            probe->point = AddScaled(ray.from, in, ray.along);
            probe->normal = Scaled(1.0 / surface.radius, Sub(probe->point, centre));
        }
    }
}

// The surfaces the frame draws, as it draws them: each light's sphere that
// shows, then the ring's spheres or the single shape, then the floor.
std::vector<Surface> DrawnSurfaces(SceneState& s) {
    std::vector<Surface> surfaces;
    double lx[phMaxLights] = {}, ly[phMaxLights] = {};
    const phLight* inUse[phMaxLights] = {};
    const int lights = PlaceLights(s, lx, ly, inUse);
    const HostMesh& sphere = SphereMesh(s.theSphere);
    for (int i = 0; i < lights; i++) {
        if (!inUse[i]->IsEnabled || (i == 0 && s.camera.headlight)) {
            continue;  // a light switched off, or at the eye, draws no sphere
        }
        MatrixR4 modelview = s.viewMatrix;
        modelview.MultTranslate(lx[i], ly[i], 0.0);
        modelview.MultScale(kLightSphereRadius);
        // The first glows white, the others in their diffuse colour.
        phMaterial glow = s.lightSphereMaterial;
        if (i > 0) {
            glow.EmissiveColor = inUse[i]->DiffuseColor;
        }
        surfaces.push_back({ProbeSurface::kLightSphere, 0, i, -1, glow, &sphere, modelview, kLightSphereRadius, false});
    }
    if (s.shapes.shape == static_cast<int>(SceneShape::kRing)) {
        for (int k = 0; k < 6; k++) {
            MatrixR4 modelview = s.viewMatrix;
            modelview.MultTranslate(s.ring[k].x, s.ring[k].y, 0.0);
            surfaces.push_back({ProbeSurface::kRingSphere, k + 1, -1, -1, s.ring[k].material, &sphere, modelview,
                                kRingSphereRadius, true});
        }
    } else {
        surfaces.push_back({ProbeSurface::kShape, -1, -1, s.shapes.shape, s.ring[0].material, &ShapeMesh(s.shapes),
                            SingleShapeModelview(s), 0.0, true});
    }
    if (s.shapes.floor) {
        surfaces.push_back({ProbeSurface::kFloor, -1, -1, -1, s.shapes.floorMaterial, &FloorMesh(), FloorModelview(s),
                            0.0, true});
    }
    return surfaces;
}

// The equation with the records as the shaders receive them in the
// scene's lighting space.
LightingAtPoint EvaluateInSpace(const SceneState& s, const phGlobal& global, const phLight* const* inUse, int lights,
                                const phMaterial& material, const VectorR3& P, const VectorR3& N) {
    if (s.space.AsWritten()) {
        return EvaluateLighting(global, inUse, lights, material, P, N);
    }
    phLight spaced[phMaxLights];
    const phLight* spacedInUse[phMaxLights] = {};
    LightsInSpace(s, inUse, lights, spaced, spacedInUse);
    return EvaluateLighting(InLightingSpace(global, s.space), spacedInUse, lights, InLightingSpace(material, s.space),
                            P, N);
}

}  // namespace

const char* RingSphereName(int sphere) { return sphere >= 1 && sphere <= 6 ? kRingNames[sphere - 1] : ""; }

ProbePoint FindProbePoint(SceneState& s, int x, int y, int width, int height) {
    return FindProbePoint(s, s.projection, x, y, width, height);
}

ProbePoint FindProbePoint(SceneState& s, const MatrixR4& p, int x, int y, int width, int height) {
    ProbePoint probe;
    MatrixR4 unproject;
    if (width <= 0 || height <= 0 || !Inverse(p, &unproject)) {
        return probe;
    }
    // The pixel's centre in normalised device coordinates, y up, back
    // through the projection to the near and the far plane.
    const double ndcX = 2.0 * (x + 0.5) / width - 1.0;
    const double ndcY = 1.0 - 2.0 * (y + 0.5) / height;
    EyeRay ray;
    ray.from = ProjectPoint(unproject, VectorR3(ndcX, ndcY, -1.0));
    ray.along = Sub(ProjectPoint(unproject, VectorR3(ndcX, ndcY, 1.0)), ray.from);

    const std::vector<Surface> surfaces = DrawnSurfaces(s);
    double nearest = 1.0;
    const Surface* met = nullptr;
    MeshRayHit hit;
    for (const Surface& surface : surfaces) {
        met = MeetSurface(surface, ray, &nearest, &hit) ? &surface : met;
    }
    if (met != nullptr) {
        Describe(*met, ray, &hit, &probe);
        return probe;
    }
    // Beside every triangle: the nearest exact sphere the ray enters.
    for (const Surface& surface : surfaces) {
        VectorR3 centre;
        surface.modelview.TransformPoint(centre);
        double in = 0.0, out = 0.0;
        if (surface.radius > 0.0 && Crosses(ray.from, ray.along, centre, surface.radius, &in, &out) && in >= 0.0 &&
            in <= nearest) {
            nearest = in;
            met = &surface;
        }
    }
    if (met != nullptr) {
        Describe(*met, ray, nullptr, &probe);
    }
    return probe;
}

VectorR3 ProbedPoint(const ProbePoint& probe) { return probe.onMesh ? probe.meshPoint : probe.point; }

VectorR3 ShadedNormal(const ProbePoint& probe, bool flat) {
    if (!probe.onMesh) {
        return probe.normal;
    }
    return flat && probe.faceted ? probe.faceNormal : probe.meshNormal;
}

std::string ProbeSurfaceName(const ProbePoint& probe) {
    switch (probe.surface) {
        case ProbeSurface::kNone: return "";
        case ProbeSurface::kLightSphere: return "sphere 0 (light " + std::to_string(probe.light + 1) + ")";
        case ProbeSurface::kRingSphere:
            return "sphere " + std::to_string(probe.sphere) + " (" + RingSphereName(probe.sphere) + ")";
        case ProbeSurface::kShape: return std::string("the ") + SceneShapeWord(probe.shape);
        case ProbeSurface::kFloor: return "the floor";
    }
    return "";
}

LightingAtPoint ExplainProbePoint(SceneState& s, const ProbePoint& probe) {
    return ExplainProbePoint(s, s.sceneGlobal, probe);
}

LightingAtPoint ExplainProbePoint(SceneState& s, const phGlobal& global, const ProbePoint& probe) {
    SceneView view = StateView(s);
    view.global = global;
    return ExplainProbePoint(s, view, probe);
}

LightingAtPoint ExplainProbePoint(SceneState& s, const SceneView& view, const ProbePoint& probe) {
    if (!probe.hit) {
        return LightingAtPoint();
    }
    double lx[phMaxLights] = {}, ly[phMaxLights] = {};
    const phLight* inUse[phMaxLights] = {};
    const int lights = PlaceLights(s, lx, ly, inUse);
    return EvaluateInSpace(s, view.global, inUse, lights, probe.material, ProbedPoint(probe),
                           ShadedNormal(probe, view.flat));
}

VectorR3 GouraudBlendAtProbe(SceneState& s, const phGlobal& global, const ProbePoint& probe) {
    SceneView view = StateView(s);
    view.global = global;
    return GouraudBlendAtProbe(s, view, probe);
}

VectorR3 GouraudBlendAtProbe(SceneState& s, const SceneView& view, const ProbePoint& probe) {
    VectorR3 blend(0.0, 0.0, 0.0);
    if (!probe.hit || !probe.onMesh) {
        return blend;
    }
    double lx[phMaxLights] = {}, ly[phMaxLights] = {};
    const phLight* inUse[phMaxLights] = {};
    const int lights = PlaceLights(s, lx, ly, inUse);
    const bool byFaces = view.flat && probe.faceted;
    for (int i = 0; i < 3; i++) {
        const LightingAtPoint at = EvaluateInSpace(s, view.global, inUse, lights, probe.material, probe.corner[i],
                                                   byFaces ? probe.faceNormal : probe.cornerNormal[i]);
        blend = AddScaled(blend, probe.weight[i], at.total);
    }
    return blend;
}

ProbeStages StagesOf(const SceneState& s, const VectorR3& exposed) {
    ProbeStages st;
    const double e[3] = {exposed.x, exposed.y, exposed.z};
    double stage[4][3] = {};
    for (int c = 0; c < 3; c++) {
        stage[0][c] = e[c] / s.space.exposure;
        stage[1][c] = e[c];
        stage[2][c] = e[c] < 0.0 ? 0.0 : e[c] > 1.0 ? 1.0 : e[c];
        stage[3][c] = s.space.linear ? LinearToSrgb(stage[2][c]) : stage[2][c];
        st.pixel[c] = static_cast<int>(std::lround(255.0 * stage[3][c]));
    }
    st.linearTotal.Set(stage[0][0], stage[0][1], stage[0][2]);
    st.exposed = exposed;
    st.clamped.Set(stage[2][0], stage[2][1], stage[2][2]);
    st.encoded.Set(stage[3][0], stage[3][1], stage[3][2]);
    return st;
}
