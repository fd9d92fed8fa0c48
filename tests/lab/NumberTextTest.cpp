// Numbers as the shortest text that reads back as the same value, in the
// precision the value is kept in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "lab/NumberText.h"

namespace {

float FloatOfBits(std::uint32_t bits) {
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

template <typename T>
struct Case {
    T x;
    const char* text;
};

// Each value's text is the one expected, and reads back (with strtod or
// strtof) as the same value, its sign too.
template <typename T, std::size_t N>
void ExpectShortest(const Case<T> (&cases)[N], T (*read)(const char*, char**)) {
    for (const Case<T>& c : cases) {
        const std::string text = ShortestText(c.x);
        EXPECT_EQ(c.text, text) << c.text;
        const T back = read(text.c_str(), nullptr);
        EXPECT_EQ(c.x, back) << c.text;
        EXPECT_EQ(std::signbit(c.x), std::signbit(back)) << c.text;
    }
}

}  // namespace

TEST(NumberTextTest, ADoubleIsWrittenWithTheFewestDigitsThatReadItBack) {
    const Case<double> cases[] = {
        {0.07, "0.07"},
        {0.9, "0.9"},
        {static_cast<double>(0.07f), "0.07000000029802322"},
        {1e-7, "1e-07"},
        {1e-4, "0.0001"},
        {25, "25"},
        {1e15, "1000000000000000"},
        {2 * 3.141592653589793, "6.283185307179586"},
        {-0.5, "-0.5"},
        {-0.0, "-0"},
        {0.0, "0"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {-std::numeric_limits<double>::max(), "-1.7976931348623157e+308"},
    };
    ExpectShortest(cases, std::strtod);
}

TEST(NumberTextTest, AFloatIsWrittenWithTheFewestDigitsThatReadTheFloatBack) {
    const Case<float> cases[] = {
        {0.07f, "0.07"},
        {0.9f, "0.9"},
        {0.2f, "0.2"},
        {1e-7f, "1e-07"},
        {25.0f, "25"},
        {16777216.0f, "16777216"},
        {static_cast<float>(2 * 3.141592653589793), "6.2831855"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {-std::numeric_limits<float>::max(), "-3.4028235e+38"},
    };
    ExpectShortest(cases, std::strtof);
}

// Whatever float a field ends on, the double kept for it rounds to that
// float again, and prints as the float's text: over a spread of bit
// patterns from the smallest denormal to the largest float.
TEST(NumberTextTest, AFieldsFloatIsKeptAsTheDoubleOfItsText) {
    EXPECT_EQ(0.07, TypedDouble(0.07f));
    EXPECT_EQ(0.9, TypedDouble(0.9f));
    EXPECT_EQ("0.07", ShortestText(TypedDouble(0.07f)));
    int tried = 0;
    for (std::uint64_t bits = 1; bits < 0x7f800000u; bits += 0x7f800000u / 100003 + 1) {
        for (std::uint32_t sign : {0u, 0x80000000u}) {
            const float f = FloatOfBits(static_cast<std::uint32_t>(bits) | sign);
            const double kept = TypedDouble(f);
            ASSERT_EQ(f, static_cast<float>(kept)) << ShortestText(f);
            ASSERT_EQ(ShortestText(f), ShortestText(kept)) << ShortestText(f);
            tried++;
        }
    }
    EXPECT_GT(tried, 100000);
}

TEST(NumberTextTest, FixedTextRoundsToItsDecimals) {
    const struct {
        double x;
        int decimals;
        const char* text;
    } cases[] = {
        {25.500002173, 0, "26"}, {25.500002173, 1, "25.5"}, {12.250005714, 2, "12.25"},
        {0.10087055, 1, "0.1"},  {90.0, 0, "90"},           {-1.25, 1, "-1.2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, FixedText(c.x, c.decimals)) << c.text;
    }
}
