// The sRGB curve each way, and the records as they go up in each lighting
// space.
#include <gtest/gtest.h>

#include <cmath>

#include "lighting/LightingSpace.h"

namespace {

void ExpectColor(const VectorR3& expected, const VectorR3& actual, const char* what) {
    EXPECT_DOUBLE_EQ(expected.x, actual.x) << what;
    EXPECT_DOUBLE_EQ(expected.y, actual.y) << what;
    EXPECT_DOUBLE_EQ(expected.z, actual.z) << what;
}

VectorR3 Decoded(const VectorR3& c) { return VectorR3(SrgbToLinear(c.x), SrgbToLinear(c.y), SrgbToLinear(c.z)); }

VectorR3 Times(const VectorR3& c, double k) { return VectorR3(c.x * k, c.y * k, c.z * k); }

}  // namespace

// The ends are exact, values outside [0, 1] are held to it, and between
// them each way follows the piecewise curve: the straight part below the
// knee, the power of 2.4 above it, meeting at the knee.
TEST(LightingSpaceTest, TheCurveIsTheStandardOneAndExactAtItsEnds) {
    EXPECT_EQ(0.0, SrgbToLinear(0.0));
    EXPECT_EQ(1.0, SrgbToLinear(1.0));
    EXPECT_EQ(0.0, LinearToSrgb(0.0));
    EXPECT_EQ(1.0, LinearToSrgb(1.0));
    EXPECT_EQ(0.0, SrgbToLinear(-0.5));
    EXPECT_EQ(1.0, LinearToSrgb(3.0));
    const struct {
        double encoded, linear;
    } points[] = {
        {0.02, 0.02 / 12.92},                          // below the knee
        {0.04045, 0.04045 / 12.92},                    // the knee itself
        {0.5, 0.21404114048223255},                    // mid grey
        {0.2, 0.033104766570885055},                   // the global ambient
        {0.8, 0.6038273388553378},
    };
    for (const auto& p : points) {
        EXPECT_NEAR(p.linear, SrgbToLinear(p.encoded), 1e-15) << p.encoded;
        EXPECT_NEAR(p.encoded, LinearToSrgb(p.linear), 1e-7) << p.linear;
    }
    // Both pieces meet at the knee, within the rounding of the standard's
    // four-digit constants.
    EXPECT_NEAR(1.055 * std::pow(0.0031308, 1.0 / 2.4) - 0.055, LinearToSrgb(0.0031308), 1e-7);
    EXPECT_NEAR(std::pow((0.04045 + 0.055) / 1.055, 2.4), SrgbToLinear(0.04045), 1e-7);
}

// Every 8-bit value decoded and encoded again comes back within 1/255, and
// the decoding keeps the order of the values.
TEST(LightingSpaceTest, EveryByteSurvivesTheRoundTrip) {
    double last = -1.0;
    for (int byte = 0; byte <= 255; byte++) {
        const double encoded = byte / 255.0;
        const double linear = SrgbToLinear(encoded);
        EXPECT_GT(linear, last) << byte;
        last = linear;
        EXPECT_NEAR(encoded, LinearToSrgb(linear), 1.0 / 255.0) << byte;
        EXPECT_EQ(byte, std::lround(255.0 * LinearToSrgb(linear))) << byte;
    }
}

// What each space does to each colour of the three records, and that it
// leaves every other field alone.
TEST(LightingSpaceTest, EachSpaceDecodesTheColoursAndExposesOnlyTheLightsTheAmbientAndTheEmissive) {
    phGlobal global;
    global.GlobalAmbientColor.Set(0.2, 0.4, 0.6);
    global.NumLights = 3;
    global.UseHalfwayVector = true;
    phLight light;
    light.IsEnabled = true;
    light.AmbientColor.Set(0.3, 0.3, 0.3);
    light.DiffuseColor.Set(1.0, 0.5, 0.25);
    light.SpecularColor.Set(0.9, 0.8, 0.7);
    light.Position.Set(1.0, 2.0, 3.0);
    light.SpotExponent = 8.0f;
    phMaterial material;
    material.EmissiveColor.Set(0.1, 0.0, 1.0);
    material.AmbientColor.Set(0.5, 0.0, 0.0);
    material.DiffuseColor.Set(0.5, 0.5, 0.0);
    material.SpecularColor.Set(1.0, 1.0, 1.0);
    material.SpecularExponent = 50.0f;
    const struct {
        const char* name;
        bool linear;
        double exposure;
    } spaces[] = {
        {"display", false, 1.0},
        {"display at 2", false, 2.0},
        {"linear", true, 1.0},
        {"linear at 0.5", true, 0.5},
    };
    for (const auto& c : spaces) {
        LightingSpace space;
        space.linear = c.linear;
        space.exposure = c.exposure;
        EXPECT_EQ(!c.linear && c.exposure == 1.0, space.AsWritten()) << c.name;
        const auto color = [&](const VectorR3& v) { return c.linear ? Decoded(v) : v; };
        const phGlobal g = InLightingSpace(global, space);
        ExpectColor(Times(color(global.GlobalAmbientColor), c.exposure), g.GlobalAmbientColor, c.name);
        EXPECT_EQ(3, g.NumLights) << c.name;
        EXPECT_TRUE(g.UseHalfwayVector) << c.name;
        const phLight l = InLightingSpace(light, space);
        ExpectColor(Times(color(light.AmbientColor), c.exposure), l.AmbientColor, c.name);
        ExpectColor(Times(color(light.DiffuseColor), c.exposure), l.DiffuseColor, c.name);
        ExpectColor(Times(color(light.SpecularColor), c.exposure), l.SpecularColor, c.name);
        ExpectColor(light.Position, l.Position, c.name);
        EXPECT_TRUE(l.IsEnabled) << c.name;
        EXPECT_EQ(8.0f, l.SpotExponent) << c.name;
        const phMaterial m = InLightingSpace(material, space);
        ExpectColor(Times(color(material.EmissiveColor), c.exposure), m.EmissiveColor, c.name);
        ExpectColor(color(material.AmbientColor), m.AmbientColor, c.name);
        ExpectColor(color(material.DiffuseColor), m.DiffuseColor, c.name);
        ExpectColor(color(material.SpecularColor), m.SpecularColor, c.name);
        EXPECT_EQ(50.0f, m.SpecularExponent) << c.name;
    }
}
