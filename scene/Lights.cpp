// Placing the lights: the angle's advance, each light's point on the orbit
// and its record in eye space, and a spot's aim at the centre.
#include "scene/Lights.h"

#include <cmath>

#include "scene/Scene.h"

namespace {

const double kTwoPi = 6.283185307179586;
const double kLightOrbit = 5.0;

}  // namespace

double AdvanceLightAngle(double angle) { return AdvanceLightAngle(angle, kStartLightStep); }

double AdvanceLightAngle(double angle, double step) {
    angle += step;
    // A single subtraction is enough while the step is at most one turn: 6.28 + 0.02 = 6.30
    // becomes about 0.017.
    if (angle > kTwoPi) {
        angle -= kTwoPi;
    }
    return angle;
}

void PlaceLight(double angle, const MatrixR4& view, phLight* light, double* lx, double* ly) {
    *lx = kLightOrbit * std::cos(angle);
    *ly = kLightOrbit * std::sin(angle);
    if (light->IsDirectional) {
        // Negated because a directional light stores its travel towards the origin: at angle 0 the
        // orbit point is (5, 0) and the vector (-5, 0, 0), which is cut to unit length after the
        // view is applied.
        light->Position.Set(-*lx, -*ly, 0.0);
        view.TransformDirection(light->Position);
        light->Position.Normalize();
    } else {
        light->Position.Set(*lx, *ly, 0.0);
        view.TransformPoint(light->Position);
    }
}

namespace {

// Held to 1 through phMaxLights, so the loop in PlaceLights stays within the callers' arrays and
// there is a first light even for a count of 0.
int LightsInUse(const SceneState& s) {
    const int n = s.sceneGlobal.NumLights;
    return n < 1 ? 1 : n > phMaxLights ? phMaxLights : n;
}

double LightAngle(double angle, int light, int lights) {
    // With three lights the offsets are 0, a third and two thirds of a turn. The sum may pass 2
    // pi, which cosine and sine don't mind.
    return light == 0 ? angle : angle + kTwoPi * static_cast<double>(light) / static_cast<double>(lights);
}

void AimSpot(const MatrixR4& view, phLight* light) {
    if (light->IsDirectional) {
        // Position already holds the direction of travel here, so the spot's axis is the same
        // vector.
        light->SpotDirection = light->Position;
        return;
    }
    VectorR3 centre(0.0, 0.0, 0.0);
    view.TransformPoint(centre);
    light->SpotDirection = Sub(centre, light->Position);
    light->SpotDirection.Normalize();
}

}  // namespace

// The order within the loop matters: PlaceLight overwrites Position, the headlight then replaces
// it, and AimSpot reads the final value. For a headlight, lx and ly still give the orbit point.
// The entries of inUse point at the scene's own records, so a later call changes what they show.
int PlaceLights(SceneState& s, double lx[phMaxLights], double ly[phMaxLights], const phLight* inUse[phMaxLights]) {
    // The lights share the orbit at equal spacing, the first at the angle.
    const int lights = LightsInUse(s);
    for (int i = 0; i < lights; i++) {
        phLight& light = s.Light(i);
        PlaceLight(LightAngle(s.lightAngle, i, lights), s.viewMatrix, &light, &lx[i], &ly[i]);
        if (i == 0 && s.camera.headlight) {
            // In eye space the eye is the origin and looks down -z.
            light.Position = light.IsDirectional ? VectorR3(0.0, 0.0, -1.0) : VectorR3(0.0, 0.0, 0.0);
        }
        if (light.IsSpotLight) {
            AimSpot(s.viewMatrix, &light);
        }
        inUse[i] = &light;
    }
    return lights;
}


void UploadGlobal(const SceneState& s, const phGlobal& global) {
    if (s.space.AsWritten()) {
        global.Upload();
    } else {
        // The conversion yields a separate record for the upload, leaving the one passed in as
        // written.
        InLightingSpace(global, s.space).Upload();
    }
}

void UploadMaterial(const SceneState& s, const phMaterial& material) {
    if (s.space.AsWritten()) {
        material.Upload();
    } else {
        InLightingSpace(material, s.space).Upload();
    }
}

void LightsInSpace(const SceneState& s, const phLight* const inUse[phMaxLights], int count,
                   phLight spaced[phMaxLights], const phLight* spacedInUse[phMaxLights]) {
    for (int i = 0; i < count && i < phMaxLights; i++) {
        spaced[i] = InLightingSpace(*inUse[i], s.space);
        // Points into the caller's spaced array, which must therefore outlive the use of
        // spacedInUse. Entries from count on are left untouched.
        spacedInUse[i] = &spaced[i];
    }
}
