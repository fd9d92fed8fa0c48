// Files by UTF-8 path (Files.h) on the system the suite is built for: names
// with letters beyond ASCII are created, read, refused when taken and
// removed under exactly the name given, as the folder's own listing shows.
// On Windows this is the path through UTF-16 (WidePath) that lets a
// shader file or a picture live in any folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "tests/support/TempFolder.h"

namespace {

std::string ReadAll(std::FILE* file) {
    std::string text;
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, n);
    }
    return text;
}

const char* const kNames[] = {
    "DurEdodu.glsl",
    "with space.glsl",
    "bild-\xc3\xa4.png",                 // "bild-ä.png": one letter beyond ASCII
    "\xe6\x97\xa5\xe6\x9c\xac.glsl",     // "日本.glsl": beyond any Western code page
    "\xf0\x9f\x98\x80.png",              // an emoji: a surrogate pair in UTF-16
};

}  // namespace

TEST(FilesTest, NamesBeyondAsciiAreCreatedReadAndRemovedAsGiven) {
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        TempFolder folder("orvanel-files");
        ASSERT_TRUE(folder.Made());
        const std::string path = folder.Utf8(name);
        // Bytes a text mode would change: a CR LF, a lone LF, a Ctrl-Z.
        const std::string content = std::string("line\r\nnext\nend\x1a") + name;

        int error = 0;
        std::FILE* created = CreateNewFile(path, &error);
        ASSERT_NE(created, nullptr) << "errno " << error;
        EXPECT_EQ(std::fwrite(content.data(), 1, content.size(), created), content.size());
        EXPECT_EQ(std::fclose(created), 0);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{name});

        error = 0;
        EXPECT_EQ(CreateNewFile(path, &error), nullptr);
        EXPECT_EQ(error, EEXIST);

        std::FILE* opened = OpenFile(path, "rb");
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(ReadAll(opened), content);
        std::fclose(opened);

        EXPECT_TRUE(RemoveFile(path));
        EXPECT_TRUE(folder.Names().empty());
        EXPECT_EQ(OpenFile(path, "rb"), nullptr);
        EXPECT_FALSE(RemoveFile(path));
    }
}

// OpenFile takes std::fopen's modes: "wb" makes the file or empties it.
TEST(FilesTest, OpenFileWritesWhatReadsBack) {
    TempFolder folder("orvanel-files");
    ASSERT_TRUE(folder.Made());
    const std::string path = folder.Utf8(kNames[3]);
    for (const std::string content : {"a longer first text", "short"}) {
        std::FILE* out = OpenFile(path, "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(content.data(), 1, content.size(), out);
        std::fclose(out);
        std::FILE* in = OpenFile(path, "rb");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(ReadAll(in), content);
        std::fclose(in);
    }
}
