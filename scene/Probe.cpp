#include "scene/Probe.h"

#include <cmath>
#include <vector>

#include "scene/Scene.h"

namespace {

const char* const kRingNames[6] = {"red", "yellow", "green", "cyan", "blue", "magenta"};

// The nearest point where the ray (ex, ey, z from 0 towards -inf) meets the
// sphere of centre c and radius r: the z of the hit, or false.
bool Meet(double ex, double ey, const VectorR3& c, double r, double* z) {
    const double dx = ex - c.x, dy = ey - c.y;
    const double inside = r * r - dx * dx - dy * dy;
    if (inside < 0.0) {
        return false;
    }
    *z = c.z + std::sqrt(inside);
    return true;
}

// The sphere's mesh on the host, positions and normals as the buffers hold
// them, kept for the counts it was made for.
struct HostMesh {
    int slices = 0, stacks = 0;
    std::vector<float> vertices;  // x, y, z, nx, ny, nz
    std::vector<unsigned int> indices;
};

const HostMesh& MeshOf(const GlGeomSphere& sphere) {
    static HostMesh mesh;
    if (mesh.slices != sphere.GetNumSlices() || mesh.stacks != sphere.GetNumStacks()) {
        const SphereCounts counts = SphereCounts::For(sphere.GetNumSlices(), sphere.GetNumStacks(), true, false);
        mesh.slices = sphere.GetNumSlices();
        mesh.stacks = sphere.GetNumStacks();
        mesh.vertices.assign(static_cast<std::size_t>(counts.vertexFloats), 0.0f);
        mesh.indices.assign(static_cast<std::size_t>(counts.indices), 0u);
        sphere.FillMeshBuffers(mesh.vertices.data(), mesh.indices.data(), 0, counts.normalOffset, -1,
                               counts.strideFloats);
    }
    return mesh;
}

// Twice the signed area of the triangle (a, b, p) in the xy plane:
// positive when p lies left of a -> b.
double Edge(const VectorR3& a, const VectorR3& b, double px, double py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// The mesh drawn with the model-view matrix, met by the ray at eye-space
// (ex, ey): the nearest front-facing triangle that holds the point, as the
// rasteriser fills it. The orthographic projection is affine and keeps the
// xy plane's orientation, so eye space's barycentric weights are the
// window's, and a counter-clockwise triangle there faces the eye.
void MeetMesh(const GlGeomSphere& sphere, const MatrixR4& modelview, double ex, double ey, ProbePoint* probe) {
    const HostMesh& mesh = MeshOf(sphere);
    const std::size_t count = mesh.vertices.size() / 6;
    std::vector<VectorR3> eye(count), normal(count);
    for (std::size_t i = 0; i < count; i++) {
        const float* v = &mesh.vertices[i * 6];
        eye[i].Set(v[0], v[1], v[2]);
        modelview.TransformPoint(eye[i]);
        normal[i].Set(v[3], v[4], v[5]);
        modelview.TransformDirection(normal[i]);
    }
    double nearest = -HUGE_VAL;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const unsigned int k[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const VectorR3& a = eye[k[0]];
        const VectorR3& b = eye[k[1]];
        const VectorR3& c = eye[k[2]];
        const double area = Edge(a, b, c.x, c.y);
        if (area <= 0.0) {
            continue;  // culled, or seen edge on
        }
        const double w[3] = {Edge(b, c, ex, ey) / area, Edge(c, a, ex, ey) / area, Edge(a, b, ex, ey) / area};
        if (w[0] < 0.0 || w[1] < 0.0 || w[2] < 0.0) {
            continue;
        }
        const double z = w[0] * a.z + w[1] * b.z + w[2] * c.z;
        if (z <= nearest) {
            continue;
        }
        nearest = z;
        probe->onMesh = true;
        probe->meshPoint.Set(0.0, 0.0, 0.0);
        probe->meshNormal.Set(0.0, 0.0, 0.0);
        for (int i = 0; i < 3; i++) {
            probe->corner[i] = eye[k[i]];
            probe->cornerNormal[i] = normal[k[i]];
            probe->weight[i] = w[i];
            probe->meshPoint = AddScaled(probe->meshPoint, w[i], eye[k[i]]);
            probe->meshNormal = AddScaled(probe->meshNormal, w[i], normal[k[i]]);
        }
    }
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
    if (width <= 0 || height <= 0 || p.m[0] == 0.0 || p.m[5] == 0.0) {
        return probe;
    }
    // The pixel's centre in normalised device coordinates, y up, and back
    // through the orthographic projection to eye space.
    const double ndcX = 2.0 * (x + 0.5) / width - 1.0;
    const double ndcY = 1.0 - 2.0 * (y + 0.5) / height;
    const double ex = (ndcX - p.m[12]) / p.m[0];
    const double ey = (ndcY - p.m[13]) / p.m[5];

    double nearest = -HUGE_VAL;
    MatrixR4 nearestModelview;
    auto consider = [&](double x, double y, double radius, int sphere, int light, const phMaterial& material) {
        VectorR3 centre(x, y, 0.0);
        s.viewMatrix.TransformPoint(centre);
        double z = 0.0;
        if (Meet(ex, ey, centre, radius, &z) && z > nearest) {
            // The model-view matrix the sphere is drawn with.
            nearestModelview = s.viewMatrix;
            nearestModelview.MultTranslate(x, y, 0.0);
            if (radius != 1.0) {
                nearestModelview.MultScale(radius);
            }
            nearest = z;
            probe.hit = true;
            probe.sphere = sphere;
            probe.light = light;
            probe.point.Set(ex, ey, z);
            probe.normal.Set((ex - centre.x) / radius, (ey - centre.y) / radius, (z - centre.z) / radius);
            probe.material = material;
        }
    };
    double lx[phMaxLights] = {}, ly[phMaxLights] = {};
    const phLight* inUse[phMaxLights] = {};
    const int lights = PlaceLights(s, lx, ly, inUse);
    for (int i = 0; i < lights; i++) {
        if (!inUse[i]->IsEnabled) {
            continue;  // a light switched off draws no sphere
        }
        phMaterial glow = s.lightSphereMaterial;
        if (i > 0) {
            glow.EmissiveColor = inUse[i]->DiffuseColor;
        }
        consider(lx[i], ly[i], kLightSphereRadius, 0, i, glow);
    }
    // A single shape in the ring's place is not the probe's yet: it finds
    // no ring sphere that is not drawn.
    for (int k = 0; k < 6 && s.shapes.shape == static_cast<int>(SceneShape::kRing); k++) {
        consider(s.ring[k].x, s.ring[k].y, kRingSphereRadius, k + 1, -1, s.ring[k].material);
    }
    if (probe.hit) {
        MeetMesh(s.theSphere, nearestModelview, ex, ey, &probe);
    }
    return probe;
}

LightingAtPoint ExplainProbePoint(SceneState& s, const ProbePoint& probe) {
    return ExplainProbePoint(s, s.sceneGlobal, probe);
}

LightingAtPoint ExplainProbePoint(SceneState& s, const phGlobal& global, const ProbePoint& probe) {
    if (!probe.hit) {
        return LightingAtPoint();
    }
    double lx[phMaxLights] = {}, ly[phMaxLights] = {};
    const phLight* inUse[phMaxLights] = {};
    const int lights = PlaceLights(s, lx, ly, inUse);
    return probe.onMesh ? EvaluateInSpace(s, global, inUse, lights, probe.material, probe.meshPoint, probe.meshNormal)
                        : EvaluateInSpace(s, global, inUse, lights, probe.material, probe.point, probe.normal);
}

VectorR3 GouraudBlendAtProbe(SceneState& s, const phGlobal& global, const ProbePoint& probe) {
    VectorR3 blend(0.0, 0.0, 0.0);
    if (!probe.hit || !probe.onMesh) {
        return blend;
    }
    double lx[phMaxLights] = {}, ly[phMaxLights] = {};
    const phLight* inUse[phMaxLights] = {};
    const int lights = PlaceLights(s, lx, ly, inUse);
    for (int i = 0; i < 3; i++) {
        const LightingAtPoint at =
            EvaluateInSpace(s, global, inUse, lights, probe.material, probe.corner[i], probe.cornerNormal[i]);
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
