#include "scene/Probe.h"

#include <cmath>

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
    auto consider = [&](const VectorR3& centre, double radius, int sphere, int light, const phMaterial& material) {
        double z = 0.0;
        if (Meet(ex, ey, centre, radius, &z) && z > nearest) {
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
        VectorR3 centre(lx[i], ly[i], 0.0);
        s.viewMatrix.TransformPoint(centre);
        phMaterial glow = s.lightSphereMaterial;
        if (i > 0) {
            glow.EmissiveColor = inUse[i]->DiffuseColor;
        }
        consider(centre, kLightSphereRadius, 0, i, glow);
    }
    for (int k = 0; k < 6; k++) {
        VectorR3 centre(s.ring[k].x, s.ring[k].y, 0.0);
        s.viewMatrix.TransformPoint(centre);
        consider(centre, kRingSphereRadius, k + 1, -1, s.ring[k].material);
    }
    return probe;
}

LightingAtPoint ExplainProbePoint(SceneState& s, const ProbePoint& probe) {
    if (!probe.hit) {
        return LightingAtPoint();
    }
    double lx[phMaxLights] = {}, ly[phMaxLights] = {};
    const phLight* inUse[phMaxLights] = {};
    const int lights = PlaceLights(s, lx, ly, inUse);
    return EvaluateLighting(s.sceneGlobal, inUse, lights, probe.material, probe.point, probe.normal);
}
