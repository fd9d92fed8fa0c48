// UTF-8 inside the program, UTF-16 at the Windows API (WidePath.h): every
// letter crosses both ways unchanged, and bytes that are not UTF-8 become
// U+FFFD rather than vanishing or cutting the name short.
#include <gtest/gtest.h>

#include <string>

#include "platform/WidePath.h"

TEST(WidePathTest, TextCrossesBothWays) {
    const struct {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"DurEdodu.glsl", L"DurEdodu.glsl"},
        {"C:\\Users\\J\xc3\xbcrgen\\bild-\xc3\xa4.png", L"C:\\Users\\J\u00fcrgen\\bild-\u00e4.png"},
        {"\xe6\x97\xa5\xe6\x9c\xac", L"\u65e5\u672c"},
        {"\xf0\x9f\x98\x80", std::wstring{wchar_t(0xd83d), wchar_t(0xde00)}},  // a surrogate pair
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},  // the length is the string's, not up to a NUL
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(WidePath(c.utf8), c.wide);
        EXPECT_EQ(Utf8Text(c.wide), c.utf8);
    }
}

TEST(WidePathTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    const struct {
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {"\xff", L"\ufffd"},
        {"a\xe4.png", L"a\ufffd.png"},  // Latin-1's "ä", not UTF-8
        {"\xc3", L"\ufffd"},            // a sequence cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(WidePath(c.bytes), c.wide);
    }
}
