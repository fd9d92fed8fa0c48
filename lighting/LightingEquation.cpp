/*
 * Works out the Phong equation at one eye-space point and keeps the intermediate values.
 * EvaluateLighting settles the unit normal and the view vector once, starts the sum with the terms
 * that belong to no light, then calls TermOf for each light in use and adds the three
 * contributions it returns. TermOf relies on both vectors being prepared already. The display
 * clamp comes last, on the finished sum. Nothing is kept between calls.
 */
#include "lighting/LightingEquation.h"

#include <algorithm>
#include <cmath>

namespace {

// x^e for x >= 0, with x^0 = 1 for every x, bounded as the shader bounds it.
double SafePow(double x, double e) {
    // Tested before x, so that 0^0 is 1: a material with exponent 0 keeps its full specular term
    // even where the dot product is 0.
    if (e == 0.0) {
        return 1.0;
    }
    if (x <= 0.0) {
        return e > 0.0 ? 0.0 : 1.0e30;
    }
    return std::min(std::pow(x, e), 1.0e30);
}

// A channel as the shader returns it: NaN and infinity become 1, the rest
// is clamped to [0, 1].
double Finished(double c) { return std::isfinite(c) ? std::clamp(c, 0.0, 1.0) : 1.0; }

LightTerm TermOf(const phGlobal& global, const phLight& light, int index, const phMaterial& material,
                 const VectorR3& P, const VectorR3& N, const VectorR3& V) {
    LightTerm t;
    t.index = index;
    t.enabled = light.IsEnabled;
    if (!light.IsEnabled) {
        // The vectors and contributions stay zero, while attenuation and spot keep their default
        // of 1.
        return t;
    }
    if (light.IsDirectional) {
        // Position is the direction of travel here, so its opposite points to the light. It is not
        // normalised, so the record must hold a unit vector.
        t.L = Scaled(-1.0, light.Position);
    } else {
        const VectorR3 toLight = Sub(light.Position, P);
        t.L = Normalized(toLight);
        if (light.IsAttenuated) {
            const double d = std::sqrt(Dot(toLight, toLight));
            const double denominator = light.ConstantAttenuation + light.LinearAttenuation * d +
                                       light.QuadraticAttenuation * d * d;
            // With constants 1, 0, 0.25 and d = 2 the denominator is 2 and the attenuation 0.5.
            // The floor keeps the division defined when all three constants are 0.
            t.attenuation = 1.0 / std::max(denominator, 1.0e-30);
        }
    }
    if (light.IsSpotLight) {
        const double c = Dot(Scaled(-1.0, t.L), Normalized(light.SpotDirection));
        // Cosines shrink as angles grow, so a value below the cutoff lies outside the cone. With c
        // = 0.9 and exponent 2 the factor is 0.81.
        t.spot = c < light.SpotCosCutoff ? 0.0 : SafePow(std::max(c, 0.0), light.SpotExponent);
    }
    t.NdotL = Dot(N, t.L);
    if (global.UseHalfwayVector) {
        t.reflectedOrHalfway = Normalized(Add(t.L, V));
        t.specularDot = std::max(Dot(N, t.reflectedOrHalfway), 0.0);
    } else {
        // R = 2(N·L)N - L has length 1 whenever N and L have, so it needs no normalising.
        t.reflectedOrHalfway = Sub(Scaled(2.0 * t.NdotL, N), t.L);
        t.specularDot = std::max(Dot(t.reflectedOrHalfway, V), 0.0);
    }
    const double factor = std::min(t.attenuation * t.spot, 1.0e30);
    if (global.EnableAmbient) {
        t.ambient = Scaled(factor, Times(light.AmbientColor, material.AmbientColor));
    }
    if (global.EnableDiffuse) {
        t.diffuse = Scaled(factor * std::max(t.NdotL, 0.0), Times(light.DiffuseColor, material.DiffuseColor));
    }
    // Without the test on NdotL a light behind the surface could still leave a highlight, since
    // SafePow gives 1 for exponent 0.
    if (global.EnableSpecular && t.NdotL > 0.0) {
        t.specular = Scaled(factor * SafePow(t.specularDot, material.SpecularExponent),
                            Times(light.SpecularColor, material.SpecularColor));
    }
    return t;
}

}  // namespace

LightingAtPoint EvaluateLighting(const phGlobal& global, const phLight* const* lights, int count,
                                 const phMaterial& material, const VectorR3& P, const VectorR3& N) {
    LightingAtPoint at;
    at.N = Normalized(N);
    at.V = global.LocalViewer ? Normalized(Scaled(-1.0, P)) : VectorR3{0.0, 0.0, 1.0};
    at.halfway = global.UseHalfwayVector;
    if (global.EnableEmissive) {
        at.emissive = material.EmissiveColor;
    }
    if (global.EnableAmbient) {
        at.globalAmbient = Times(global.GlobalAmbientColor, material.AmbientColor);
    }
    at.sum = Add(at.emissive, at.globalAmbient);
    // The smallest limit wins: NumLights 5 with count 3 evaluates 3 lights, and a negative number
    // gives none. This also bounds the reads from the pointer array.
    const int inUse = std::min({std::max(global.NumLights, 0), phMaxLights, std::max(count, 0)});
    for (int i = 0; i < inUse; i++) {
        LightTerm t = TermOf(global, *lights[i], i, material, P, at.N, at.V);
        at.sum = Add(at.sum, Add(t.ambient, Add(t.diffuse, t.specular)));
        at.lights.push_back(t);
    }
    at.total = {Finished(at.sum.x), Finished(at.sum.y), Finished(at.sum.z)};
    return at;
}
