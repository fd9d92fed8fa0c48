/*
 * Converts channels between sRGB and linear light, and makes copies of the lighting records for a
 * chosen space. Colours that bring light in go through Exposed; the material's reflecting colours
 * go through Decoded alone. Pass the record as written, since a converted one would be decoded and
 * exposed a second time.
 */
#include "lighting/LightingSpace.h"

#include <cmath>

namespace {

// The curve's ends are written out: 1.055 - 0.055 is one unit in the last
// place short of 1 in double precision, and a full channel must stay full.
double Held(double c) { return c < 0.0 ? 0.0 : c > 1.0 ? 1.0 : c; }

VectorR3 Decoded(const VectorR3& c, bool linear) {
    return linear ? VectorR3(SrgbToLinear(c.x), SrgbToLinear(c.y), SrgbToLinear(c.z)) : c;
}

VectorR3 Exposed(const VectorR3& c, const LightingSpace& space) {
    // Decoding comes first, so that exposure scales light rather than encoded values: 0.5 decodes
    // to about 0.214, and exposure 2 makes it 0.428. The product is not clamped and may exceed 1.
    const VectorR3 d = Decoded(c, space.linear);
    return VectorR3(d.x * space.exposure, d.y * space.exposure, d.z * space.exposure);
}

}  // namespace

double SrgbToLinear(double encoded) {
    const double c = Held(encoded);
    if (c == 0.0 || c == 1.0) {
        return c;
    }
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LinearToSrgb(double linear) {
    const double c = Held(linear);
    if (c == 0.0 || c == 1.0) {
        return c;
    }
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

phGlobal InLightingSpace(const phGlobal& global, const LightingSpace& space) {
    phGlobal g = global;
    g.GlobalAmbientColor = Exposed(global.GlobalAmbientColor, space);
    return g;
}

phLight InLightingSpace(const phLight& light, const LightingSpace& space) {
    phLight l = light;
    l.AmbientColor = Exposed(light.AmbientColor, space);
    l.DiffuseColor = Exposed(light.DiffuseColor, space);
    l.SpecularColor = Exposed(light.SpecularColor, space);
    return l;
}

phMaterial InLightingSpace(const phMaterial& material, const LightingSpace& space) {
    phMaterial m = material;
    m.EmissiveColor = Exposed(material.EmissiveColor, space);
    // Reflecting colours take no exposure: they multiply light already scaled, so exposure 2 would
    // otherwise count as 4.
    m.AmbientColor = Decoded(material.AmbientColor, space.linear);
    m.DiffuseColor = Decoded(material.DiffuseColor, space.linear);
    m.SpecularColor = Decoded(material.SpecularColor, space.linear);
    return m;
}
