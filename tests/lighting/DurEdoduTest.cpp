// The lighting records on the host: their new values, the alignment of the
// light part, and each record's encoding into a block image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "lighting/DurEdodu.h"

namespace {

// Differs from 0x00 and 0xFF, the bytes of an encoded flag. A member byte that happened to equal
// it would look untouched, so values used with Touched must not encode to a 0xA5 byte.
const unsigned char kCanary = 0xA5;

std::uint32_t Word(const std::vector<unsigned char>& image, int offset) {
    std::uint32_t w;
    std::memcpy(&w, &image[static_cast<size_t>(offset)], 4);
    return w;
}

float FloatAt(const std::vector<unsigned char>& image, int offset) {
    float f;
    std::memcpy(&f, &image[static_cast<size_t>(offset)], 4);
    return f;
}

// The bytes of image that differ from the canary.
std::vector<int> Touched(const std::vector<unsigned char>& image) {
    // Positions come out in ascending order, which lets the tests compare the result directly with
    // the sorted list from Covered.
    std::vector<int> touched;
    for (size_t k = 0; k < image.size(); k++) {
        if (image[k] != kCanary) {
            touched.push_back(static_cast<int>(k));
        }
    }
    return touched;
}

// The bytes [offset, offset + width) of each member.
std::vector<int> Covered(const int* offsets, const int* widths, int count) {
    std::vector<int> bytes;
    for (int i = 0; i < count; i++) {
        for (int b = 0; b < widths[i]; b++) {
            bytes.push_back(offsets[i] + b);
        }
    }
    // Members may lie in any order in a layout, but the vectors are compared element by element,
    // so the bytes have to be sorted. Overlapping members would give duplicates that Touched never
    // reports, so the layouts passed in must not overlap.
    std::sort(bytes.begin(), bytes.end());
    return bytes;
}

}  // namespace

TEST(DurEdoduTest, NewRecords) {
    const phGlobal g;
    EXPECT_EQ(0.0, g.GlobalAmbientColor.x + g.GlobalAmbientColor.y + g.GlobalAmbientColor.z);
    EXPECT_EQ(0, g.NumLights);
    EXPECT_FALSE(g.LocalViewer);
    EXPECT_TRUE(g.EnableEmissive && g.EnableDiffuse && g.EnableAmbient && g.EnableSpecular);
    EXPECT_FALSE(g.UseHalfwayVector);

    const phLight l;
    EXPECT_FALSE(l.IsEnabled || l.IsAttenuated || l.IsSpotLight || l.IsDirectional);
    // SpotDirection is left out of this list because it starts as (0, 0, -1), not as zero.
    for (const VectorR3* v : {&l.Position, &l.AmbientColor, &l.DiffuseColor, &l.SpecularColor}) {
        EXPECT_EQ(0.0, v->x);
        EXPECT_EQ(0.0, v->y);
        EXPECT_EQ(0.0, v->z);
    }
    EXPECT_EQ(0.0, l.SpotDirection.x);
    EXPECT_EQ(0.0, l.SpotDirection.y);
    EXPECT_EQ(-1.0, l.SpotDirection.z);
    EXPECT_EQ(0.0f, l.SpotCosCutoff);
    EXPECT_EQ(0.0f, l.SpotExponent);
    EXPECT_EQ(1.0f, l.ConstantAttenuation);
    EXPECT_EQ(0.0f, l.LinearAttenuation);
    EXPECT_EQ(0.0f, l.QuadraticAttenuation);

    const phMaterial m;
    for (const VectorR3* v : {&m.EmissiveColor, &m.AmbientColor, &m.DiffuseColor, &m.SpecularColor}) {
        EXPECT_EQ(0.0, v->x + v->y + v->z);
    }
    EXPECT_EQ(0.0f, m.SpecularExponent);
    EXPECT_FALSE(m.ExtraFlag);
}

TEST(DurEdoduTest, LightPartStartsAtTheNextAlignedOffset) {
    // The offset is the block size rounded up to a multiple of the alignment. A size already on a
    // multiple stays, as 256 does, while 257 moves on to 512. With 64, a size of 1000 lies between
    // 960 and 1024 and goes to 1024.
    const struct {
        int blockSize, alignment, offset;
    } cases[] = {
        {48, 256, 256}, {256, 256, 256}, {257, 256, 512}, {48, 16, 48},
        {1, 256, 256},  {49, 16, 64},    {48, 1, 48},     {1000, 64, 1024},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.offset, phAlignedOffset(c.blockSize, c.alignment))
            << c.blockSize << " aligned to " << c.alignment;
    }
}

TEST(DurEdoduTest, GlobalEncoding) {
    // A layout of our own, with gaps, in an order unlike the record's.
    const int offsets[8] = {64, 4, 12, 20, 24, 32, 40, 48};
    // Widths follow the order of the record's members, as the offsets do: three floats for the
    // colour, then one 4-byte word for each of the others.
    const int widths[8] = {12, 4, 4, 4, 4, 4, 4, 4};
    phGlobal g;
    g.GlobalAmbientColor.Set(0.2, 0.1, 1.0 / 3.0);
    g.NumLights = -7;
    g.LocalViewer = true;
    g.EnableDiffuse = false;
    g.UseHalfwayVector = true;
    // The last member ends at byte 76, so the 20 bytes behind it are there to catch a write beyond
    // the members.
    std::vector<unsigned char> image(96, kCanary);
    g.Encode(image.data(), 96, offsets);

    EXPECT_EQ(0.2f, FloatAt(image, 64));
    EXPECT_EQ(0.1f, FloatAt(image, 68));
    EXPECT_EQ(static_cast<float>(1.0 / 3.0), FloatAt(image, 72));
    EXPECT_EQ(static_cast<std::uint32_t>(-7), Word(image, 4)) << "NumLights is a 32-bit int";
    const struct {
        int offset;
        std::uint32_t word;
    } flags[] = {{12, 0xFFFFFFFFu}, {20, 0xFFFFFFFFu}, {24, 0u}, {32, 0xFFFFFFFFu}, {40, 0xFFFFFFFFu}, {48, 0xFFFFFFFFu}};
    for (const auto& f : flags) {
        EXPECT_EQ(f.word, Word(image, f.offset)) << "bool at " << f.offset;
    }
    EXPECT_EQ(Covered(offsets, widths, 8), Touched(image)) << "bytes no member covers stay untouched";
}

TEST(DurEdoduTest, LightEncoding) {
    // Each vector takes 12 bytes, so 28 to 31 and the like are gaps that must keep the canary. The
    // exception is SpotDirection at 80: SpotCosCutoff follows it directly at 92.
    const int offsets[14] = {0, 4, 8, 12, 16, 32, 48, 64, 80, 92, 96, 100, 104, 108};
    const int widths[14] = {4, 4, 4, 4, 12, 12, 12, 12, 12, 4, 4, 4, 4, 4};
    phLight l;
    l.IsEnabled = true;
    l.IsSpotLight = true;
    l.Position.Set(5.0, -0.1, -6.0);
    l.AmbientColor.Set(0.3, 0.3, 0.3);
    l.DiffuseColor.Set(1, 0.5, 0.25);
    l.SpecularColor.Set(1e-50, -2, 1e40);  // underflows to 0 and overflows to infinity as floats
    l.SpotDirection.Set(0, 0, -1);
    l.SpotCosCutoff = 0.9f;
    l.SpotExponent = 12.5f;
    l.ConstantAttenuation = 1.5f;
    l.LinearAttenuation = 0.25f;
    l.QuadraticAttenuation = 0.125f;
    std::vector<unsigned char> image(112, kCanary);
    l.Encode(image.data(), 112, offsets);

    const std::uint32_t bools[4] = {0xFFFFFFFFu, 0u, 0xFFFFFFFFu, 0u};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(bools[i], Word(image, offsets[i])) << "flag " << i;
    }
    const float vectors[5][3] = {{5.0f, -0.1f, -6.0f}, {0.3f, 0.3f, 0.3f}, {1, 0.5f, 0.25f},
                                 {0.0f, -2.0f, static_cast<float>(1e40)}, {0, 0, -1}};
    for (int v = 0; v < 5; v++) {
        for (int c = 0; c < 3; c++) {
            // The vectors are members 4 to 8 of the record, after the four flags, and the single
            // floats checked further down are members 9 to 13.
            EXPECT_EQ(vectors[v][c], FloatAt(image, offsets[4 + v] + 4 * c)) << "vector " << v << "[" << c << "]";
        }
    }
    const float floats[5] = {0.9f, 12.5f, 1.5f, 0.25f, 0.125f};
    for (int f = 0; f < 5; f++) {
        EXPECT_EQ(floats[f], FloatAt(image, offsets[9 + f])) << "float " << f;
    }
    EXPECT_EQ(Covered(offsets, widths, 14), Touched(image));
}

TEST(DurEdoduTest, MembersThatDoNotFitTheImageAreSkipped) {
    // A 32-byte image: GlobalAmbientColor needs bytes 20..31 (fits exactly),
    // NumLights at 29 would run one byte past the end, LocalViewer at -1 was
    // never found, EnableEmissive at 28 fits, the others lie beyond the end.
    const int offsets[8] = {20, 29, -1, 28, 32, 1000, -4, 0x7FFFFFFF};
    phGlobal g;
    g.GlobalAmbientColor.Set(1, 1, 1);
    // The vector is 8 bytes longer than the size given to Encode, so a write past the stated end
    // lands in memory the test owns and can inspect.
    std::vector<unsigned char> image(40, kCanary);
    g.Encode(image.data(), 32, offsets);
    // GlobalAmbientColor was written first, then EnableEmissive over its last float.
    EXPECT_EQ(1.0f, FloatAt(image, 20));
    EXPECT_EQ(1.0f, FloatAt(image, 24));
    // Members are written in record order, so the flag replaces the colour's third float, which
    // had filled bytes 28 to 31.
    EXPECT_EQ(0xFFFFFFFFu, Word(image, 28));
    std::vector<int> expected;
    for (int b = 20; b < 32; b++) {
        expected.push_back(b);
    }
    EXPECT_EQ(expected, Touched(image)) << "nothing outside the 32-byte image, nothing for skipped members";
}

TEST(DurEdoduTest, UploadsBeforeAnyRegistrationDoNothing) {
    // No OpenGL context exists here and GLEW's entry points are null: any GL
    // call would crash the test.
    phResetModuleState();
    // With the module reset, an upload must return before it reaches OpenGL, so finishing at all
    // is the main result here.
    phGlobal().Upload();
    phLight().Upload();
    EXPECT_FALSE(phState().phBufferReady);
}
