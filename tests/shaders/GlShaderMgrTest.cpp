// The code-block file loader and the block table, without OpenGL: each case
// is a small file with the exact standard-error text, result and block table
// it must give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "messages/Messages.h"
#include "shaders/GlShaderMgr.h"
#include "tests/shaders/ShaderFileFixture.h"
#include "tests/support/PipesAndDevices.h"
#include "tests/support/TempFolder.h"

namespace {

// One row of the block table, cut down to the fields the expected tables spell out. The type is
// the plain number the loader stores: in the cases below vertexshader gives 0, fragmentshader 1,
// geometryshader 2 and codeblock 3.
struct Block {
    int type;
    std::string name;
    std::string text;

    // Lets EXPECT_EQ compare whole vectors of blocks, so a missing, extra or reordered block fails
    // as well as a wrong text.
    bool operator==(const Block& o) const {
        return type == o.type && name == o.name && text == o.text;
    }
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of Block. Without it a failed comparison would show the raw bytes of the struct instead of its
// name and text.
void PrintTo(const Block& b, std::ostream* os) {
    *os << "{" << b.type << ", \"" << b.name << "\", \"" << b.text << "\"}";
}

// Copies the current block table in its own order. The result owns its strings, so a test can keep
// it after the fixture is gone and after later loads. The check on shaderId sits in here, which
// makes each test that reads the table through this function also prove that no shader object was
// made.
std::vector<Block> Table() {
    std::vector<Block> blocks;
    for (const ShdrInfo& r : GlShaderMgr::BlockTable()) {
        EXPECT_EQ(0u, r.shaderId) << "nothing is compiled by loading";
        blocks.push_back({r.shaderType, r.name, r.sourceText});
    }
    return blocks;
}

// Replaces every "@" in text by the file's path.
std::string WithPath(std::string text, const std::string& path) {
    // The search resumes behind the path just put in, not at its start. With the path "/t/a@b" and
    // the text "@.", the first hit is at 0 and the next search starts at 6; starting at 0 again
    // would find the "@" of the path itself and never end.
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + path.size())) {
        text.replace(at, 1, path);
    }
    return text;
}

// The first line of each structure error, shared by the cases below. A case adds the second line,
// "     Error on line N of @.", itself, because the number depends on its file.
const char kNoBegin[] = "GlShaderMgr::LoadShaderSource: File contained no #beginglsl line!\n";
const char kEof[] = "GlShaderMgr::LoadShaderSource: Unexpected EOF encountered, missing #endglsl.\n";
const char kBeginInBlock[] =
    "GlShaderMgr::LoadShaderSource: Unexpected #beginglsl while reading source code.\n";
const char kEndOutside[] = "GlShaderMgr::LoadShaderSource: Unexpected #endglsl encountered.\n";

}  // namespace

TEST(GlShaderMgrTest, LoadsOneFile) {
    const struct {
        const char* name;
        // The literals here hold no NUL byte, so they convert to strings without a length. In the
        // last case the line "x\ry\r\r\n" becomes "x\ry\r\n": one carriage return directly before
        // the line feed is dropped with it, and the others stay.
        std::string file;
        bool result;
        std::string stderrText;  // "@" stands for the file's path
        // The blocks expected after the load, also when it fails: a failure does not take back
        // what was stored before it. The block open at the time stays too, with the lines read so
        // far, as "x\n" does when a second begin line interrupts block a.
        std::vector<Block> table;
    } cases[] = {
        {"two blocks between commentary",
         "// commentary\n#beginglsl vertexshader vs\nvoid main() {}\n#endglsl\nmore words\n"
         "#beginglsl codeblock lib\nfloat f();\n#endglsl\n",
         true, "", {{0, "vs", "void main() {}\n"}, {3, "lib", "float f();\n"}}},
        {"empty file", "", false, std::string(kNoBegin) + "     Error on line 1 of @.\n", {}},
        {"text lines only, the last without a line feed", "one\ntwo\n\nfour", false,
         std::string(kNoBegin) + "     Error on line 5 of @.\n", {}},
        {"begin line while a block is open",
         "#beginglsl codeblock a\nx\n#beginglsl codeblock b\ny\n#endglsl\n", false,
         std::string(kBeginInBlock) + "     Error on line 3 of @.\n", {{3, "a", "x\n"}}},
        {"end line while no block is open",
         "#beginglsl codeblock a\n#endglsl\ntext\n#endglsl\n#beginglsl codeblock b\n", false,
         std::string(kEndOutside) + "     Error on line 4 of @.\n", {{3, "a", ""}}},
        {"type word not in the table, echoed in lower case",
         "#beginglsl codeblock a\n#endglsl\n#beginglsl VertexShadr b\nx\n#endglsl\n", false,
         "GlShaderMgr::AllocateShdrInfo: Invalid shader type name `vertexshadr'.\n"
         "     Error on line 3 of @.\n",
         {{3, "a", ""}}},
        {"begin line without a type word", "\n#beginglsl\n", false,
         "GlShaderMgr::AllocateShdrInfo: Invalid shader type name `'.\n     Error on line 2 of @.\n",
         {}},
        {"the type word is judged before the name",
         "#beginglsl codeblock a\n#endglsl\n#beginglsl shader a\n#endglsl\n", false,
         "GlShaderMgr::AllocateShdrInfo: Invalid shader type name `shader'.\n"
         "     Error on line 3 of @.\n",
         {{3, "a", ""}}},
        {"block name already in the table",
         "#beginglsl codeblock a\n#endglsl\n#beginglsl vertexshader a\n#endglsl\n", false,
         "GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name `a'.\n"
         "     Error on line 3 of @.\n",
         {{3, "a", ""}}},
        {"block names are matched with case",
         "#beginglsl codeblock a\n#endglsl\n#beginglsl codeblock A\n#endglsl\n", true, "",
         {{3, "a", ""}, {3, "A", ""}}},
        {"end of file inside a block keeps the block",
         "#beginglsl fragmentshader fs\nline 1\nline 2", false,
         std::string(kEof) + "     Error on line 4 of @.\n", {{1, "fs", "line 1\nline 2\n"}}},
        {"nameless begin lines: one record, then a duplicate",
         "#beginglsl codeblock\nx\n#endglsl\n#beginglsl vertexshader\n#endglsl\n", false,
         "GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name `'.\n"
         "     Error on line 4 of @.\n",
         {{3, "", "x\n"}}},
        {"longer marker words, blanks and tabs before markers, words after them",
         " \t#beginglslXYZ vertexshader vs trailing words\nbody\n\t #endglsl_and_more ignored\n"
         "#beginglsl\tcodeblock\t\tlib\n#endglsl\n",
         true, "", {{0, "vs", "body\n"}, {3, "lib", ""}}},
        {"a marker that is not the first word is text",
         "#beginglsl codeblock a\n// #endglsl\nx #beginglsl codeblock b\n#endglsl\n", true, "",
         {{3, "a", "// #endglsl\nx #beginglsl codeblock b\n"}}},
        {"text inside a block is kept as it is",
         "#beginglsl vertexshader vs\n#version 330 core\n\n   \n#define X 1\t\n#endglsl\n", true, "",
         {{0, "vs", "#version 330 core\n\n   \n#define X 1\t\n"}}},
        {"type words in capitals",
         "#beginglsl FRAGMENTSHADER f\n#endglsl\n#beginglsl GeometryShader g\n#endglsl\n"
         "#beginglsl CODEBLOCK c\n#endglsl\n",
         true, "", {{1, "f", ""}, {2, "g", ""}, {3, "c", ""}}},
        {"last line without a line feed is an end line",
         "#beginglsl codeblock a\nx\n#endglsl", true, "", {{3, "a", "x\n"}}},
        {"a carriage return not before a line feed stays in the line",
         "#beginglsl codeblock a\nx\ry\r\r\n#endglsl\n", true, "", {{3, "a", "x\ry\r\n"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, since the expected table lists that case's blocks alone.
        // With one fixture for the whole loop, the many blocks named "a" would collide as
        // duplicates.
        ShaderFileFixture files;
        const std::string path = files.Write("blocks.glsl", c.file);
        // Starts as the opposite of the expected value, so a Load that leaves the result unwritten
        // fails the case.
        bool result = !c.result;
        // Load hands back the standard-error text of the run. It must come before the two checks
        // below, which read what it left in result and in the block table.
        EXPECT_EQ(WithPath(c.stderrText, path), files.Load(path, &result));
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.table, Table());
    }
}

// Each error of the file's block structure is also named at a line of the
// file, "FILE:LINE: error: ...", where an editor shows it: the line at
// fault, the begin line of a block left open, line 1 for a file without
// blocks. A good file names none.
TEST(GlShaderMgrTest, StructureErrorsAreNamedAtTheFilesLines) {
    const struct {
        const char* name;
        // The two UTF-16 cases give their length because the text holds NUL bytes, at which a
        // plain literal would end. The first is 2 bytes of mark and 11 characters of 2 bytes, so
        // 24; the second is 7 characters, so 14. Whoever edits such a text has to count again.
        std::string file;
        // An empty list stands for a file that loads, and the loop derives the expected result
        // from that.
        std::vector<std::string> placed;  // "@" stands for the file's path
    } cases[] = {
        {"a good file", "#beginglsl codeblock a\nx\n#endglsl\n", {}},
        {"a missing #endglsl: the open block's begin line", "// c\n#beginglsl fragmentshader fs\nline 1\nline 2",
         {"@:2: error: the block `fs' begun on line 2 has no #endglsl: the file ends inside it"}},
        {"a #beginglsl inside a block", "#beginglsl codeblock a\nx\n#beginglsl codeblock b\ny\n#endglsl\n",
         {"@:3: error: #beginglsl inside the block `a' begun on line 1, which has no #endglsl"}},
        {"an #endglsl outside a block", "#beginglsl codeblock a\n#endglsl\ntext\n#endglsl\n",
         {"@:4: error: #endglsl outside a block"}},
        {"no #beginglsl", "one\ntwo\n", {"@:1: error: no #beginglsl line: the file holds no block"}},
        {"an empty file", "", {"@:1: error: no #beginglsl line: the file holds no block"}},
        {"UTF-16 with its byte order mark",
         std::string("\xFF\xFE#\0b\0e\0g\0i\0n\0g\0l\0s\0l\0\n\0", 24),
         {"@:1: error: the file is in UTF-16; it is read as ASCII or UTF-8: save it as UTF-8"}},
        {"UTF-16 without one", std::string("#\0b\0e\0g\0i\0n\0\n\0", 14),
         {"@:1: error: no #beginglsl line, and NUL bytes as in a file in UTF-16; save it as UTF-8"}},
        {"UTF-8 with a byte order mark hiding the first marker",
         "\xEF\xBB\xBF#beginglsl codeblock a\nx\n#endglsl\n",
         {"@:3: error: #endglsl outside a block: the #beginglsl of line 1 is not read as one behind the byte order "
          "mark; save the file as UTF-8 without one"}},
        {"a type word not in the table", "\n#beginglsl VertexShadr b\n",
         {"@:2: error: `vertexshadr' is no shader type: vertexshader, fragmentshader, geometryshader or codeblock"}},
        {"a name taken in the same file", "#beginglsl codeblock a\n#endglsl\n\n#beginglsl vertexshader a\n#endglsl\n",
         {"@:4: error: a second block named `a'; the first begins on line 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShaderFileFixture files;
        const std::string path = files.Write("blocks.glsl", c.file);
        std::vector<std::string> placed;
        bool result = false;
        {
            // The collector lives just for the load, and its lines are copied out before it ends.
            // The text Load returns is ignored here, as LoadsOneFile compares it.
            MessageCollector messages;
            files.Load(path, &result);
            placed = messages.FileLines();
        }
        std::vector<std::string> expected;
        for (const std::string& line : c.placed) {
            // The expected lines begin with the path, as in "@:3: error: ...", and the path is
            // known only once the file is written, so it is filled in here.
            expected.push_back(WithPath(line, path));
        }
        EXPECT_EQ(expected, placed);
        // Ties the two reports together: a load succeeds exactly when no line of the file is named
        // in an error.
        EXPECT_EQ(c.placed.empty(), result);
    }
}

TEST(GlShaderMgrTest, AFileThatCannotBeOpenedIsAFailure) {
    ShaderFileFixture files;
    // Starts as true, so the failure has to be written by Load.
    bool result = true;
    // Nothing creates this name in the fixture's folder, so opening it fails. The message has no
    // "Error on line" part, as no line was read.
    const std::string missing = files.Dir() + "/missing.glsl";
    EXPECT_EQ("GlShaderMgr::LoadShaderSource: Failed to open shader source file " + missing + ".\n",
              files.Load(missing, &result));
    EXPECT_FALSE(result);
    EXPECT_TRUE(Table().empty());
}

// Only a regular file of sane size is read. What the system has beside
// regular files (a named pipe, a device: PipesAndDevices.h) is refused with one
// line before anything is read, and so are a folder and a file over the
// limit, however it is made.
TEST(GlShaderMgrTest, OnlyARegularFileOfSaneSizeIsRead) {
    namespace fs = std::filesystem;
    ShaderFileFixture files;
    // The folder carries the extension of a shader file, so the refusal has to come from what it
    // is and not from its name. The path from Dir() is passed on as UTF-8.
    ASSERT_TRUE(fs::create_directory(fs::u8path(files.Dir()) / "folder.glsl"));
    // Sparse files: their size costs no disk.
    const std::string over = files.Write("over.glsl", "");
    // The two files sit on either side of the limit: 64 * 1024 * 1024 = 67108864 bytes is still
    // read, and 67108865 is refused. The expected text spells both numbers out, so it has to
    // follow a change of kMaxFileBytes.
    ASSERT_TRUE(MakeHollowFile(over, GlShaderMgr::kMaxFileBytes + 1));
    const std::string limit = files.Write("limit.glsl", "");
    ASSERT_TRUE(MakeHollowFile(limit, GlShaderMgr::kMaxFileBytes));

    const std::string prefix = "GlShaderMgr::LoadShaderSource: Shader source file ";
    struct Case {
        std::string path;
        std::string stderrText;
    };
    // Not const, because the pipe and the device are added further down, once they have been made
    // and their paths are known.
    std::vector<Case> cases = {
        {files.Dir() + "/folder.glsl", prefix + "@ is a directory, not a regular file; not read.\n"},
        {over, prefix + "@ is 67108865 bytes, over the limit of 67108864 bytes (64 MiB); not read.\n"},
        // At the limit the file is read: 64 MiB of zero bytes, one line
        // without a line feed, hold no begin line.
        {limit, "GlShaderMgr::LoadShaderSource: File contained no #beginglsl line!\n     Error on line 2 of @.\n"},
    };
    const std::vector<PipeOrDevice> others = MakePipesAndDevices(files.Dir());
    // An assertion on the count, so that a helper that made nothing ends the test instead of
    // letting the loop pass with fewer cases.
    ASSERT_EQ(others.size(), 2u) << "a named pipe and a device";
    for (const PipeOrDevice& file : others) {
        // The wording of the kind comes from the helper, so the expected line must match what the
        // loader calls the same sort of file.
        cases.push_back({file.path, prefix + "@ is " + file.kind + ", not a regular file; not read.\n"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        bool result = true;
        EXPECT_EQ(WithPath(c.stderrText, c.path), files.Load(c.path, &result));
        EXPECT_FALSE(result);
        // The cases share one fixture, so this also shows that none of the earlier ones left a
        // block behind.
        EXPECT_TRUE(Table().empty());
    }
}

TEST(GlShaderMgrTest, CrLfFilesGiveTheSameSourceTexts) {
    const std::string lf =
        "comment\n#beginglsl vertexshader vs\n#version 330\n\nvoid main() {}\n#endglsl\n"
        "#beginglsl codeblock lib\n  float f() { return 1.0; }\n#endglsl\n";
    std::string crlf;
    for (char c : lf) {
        // Puts a carriage return before each line feed and copies every other character, so the
        // two files differ in their line ends alone.
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    std::vector<Block> tables[2];
    int k = 0;
    for (const std::string& content : {lf, crlf}) {
        ShaderFileFixture files;
        bool result = false;
        EXPECT_EQ("", files.Load(files.Write("f.glsl", content), &result));
        EXPECT_TRUE(result);
        // Index 0 holds the table of the LF file and index 1 that of the CRLF file, in the order
        // of the list above. The copy is taken while the fixture of this round still exists.
        tables[k++] = Table();
    }
    EXPECT_EQ(tables[0], tables[1]);
    // Two tables that are wrong in the same way would still be equal, so one text is also compared
    // with its literal value. With an empty table, at() throws instead of reading past the end.
    EXPECT_EQ("#version 330\n\nvoid main() {}\n", tables[0].at(0).text);
}

TEST(GlShaderMgrTest, ASecondFileAppendsAndMayNotRepeatANameOfTheFirst) {
    // One fixture for all the loads of this test: the table must carry over from file to file for
    // the names to collide.
    ShaderFileFixture files;
    const std::string first = files.Write("first.glsl", "#beginglsl codeblock shared\nA\n#endglsl\n");
    const std::string second = files.Write(
        "second.glsl",
        "#beginglsl codeblock mine\nB\n#endglsl\n\n#beginglsl vertexshader shared\nC\n#endglsl\n");
    bool result = false;
    EXPECT_EQ("", files.Load(first, &result));
    EXPECT_TRUE(result);
    EXPECT_EQ("GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name `shared'.\n"
              "     Error on line 5 of " + second + ".\n",
              files.Load(second, &result));
    EXPECT_FALSE(result);
    // The block "mine" stays although its file failed, since it was complete before the error. The
    // record "shared" keeps the type and text of the first file. The extra parentheses keep the
    // macro from splitting the braces at their commas.
    EXPECT_EQ((std::vector<Block>{{3, "shared", "A\n"}, {3, "mine", "B\n"}}), Table());

    // A third file whose blocks are all new loads; one with none does not.
    EXPECT_EQ("", files.Load(files.Write("third.glsl", "#beginglsl codeblock new\n#endglsl\n"), &result));
    EXPECT_TRUE(result);
    const std::string none = files.Write("none.glsl", "nothing\n");
    EXPECT_EQ(std::string(kNoBegin) + "     Error on line 2 of " + none + ".\n", files.Load(none, &result));
    EXPECT_FALSE(result);
    // The three are shared, mine and new; the file without blocks added nothing.
    EXPECT_EQ(3u, Table().size());
}

TEST(GlShaderMgrTest, AllocateShdrInfoLowersTheTypeWordInPlace) {
    ShaderFileFixture files;
    const struct {
        std::string word;
        std::string lowered;
        bool result;
        // For a word that is refused this is -1 and is not compared, as there is no record to look
        // at.
        int type;
    } cases[] = {
        {"VertexShader", "vertexshader", true, 0},
        {"fragmentSHADER", "fragmentshader", true, 1},
        {"GEOMETRYSHADER", "geometryshader", true, 2},
        {"CodeBlock", "codeblock", true, 3},
        {"CODE-BLOCK\xC3\x84", "code-block\xC3\x84", false, -1},
        {"vertexshader ", "vertexshader ", false, -1},
    };
    // Numbers the block names, so each call brings a new one and no case can fail as a duplicate.
    int n = 0;
    for (const auto& c : cases) {
        // A copy, because the call writes the lowered word back into its argument and the table of
        // cases is const.
        std::string word = c.word;
        const std::string name = "block" + std::to_string(n++);
        // GoogleTest allows one capture of standard error at a time, so the matching
        // GetCapturedStderr has to follow before the next round starts another.
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.result, GlShaderMgr::AllocateShdrInfo(word, name)) << c.word;
        const std::string err = testing::internal::GetCapturedStderr();
        // Checked for refused words too: the lowering comes before the lookup. Only ASCII letters
        // change, so the bytes C3 84 stay as they are, and a trailing blank is neither removed nor
        // ignored.
        EXPECT_EQ(c.lowered, word);
        if (c.result) {
            EXPECT_EQ("", err);
            const std::size_t at = GlShaderMgr::FindShdrInfo(name);
            // FindShdrInfo answers with an index, and with the size of the table when the name is
            // unknown. The assertion stops the test before that size could be used as an index
            // below.
            ASSERT_LT(at, GlShaderMgr::BlockTable().size());
            EXPECT_EQ(c.type, GlShaderMgr::BlockTable()[at].shaderType);
        } else {
            EXPECT_EQ("GlShaderMgr::AllocateShdrInfo: Invalid shader type name `" + c.lowered + "'.\n", err);
            // A refused type word must leave no record under the name.
            EXPECT_EQ(GlShaderMgr::BlockTable().size(), GlShaderMgr::FindShdrInfo(name));
        }
    }
}

TEST(GlShaderMgrTest, ManyBlocksLoadAndAreFoundByName) {
    ShaderFileFixture files;
    std::string content;
    const int blocks = 20000;
    for (int i = 0; i < blocks; i++) {
        // Each block gets a text of its own, "float v7;" for b7, so a lookup that lands on the
        // wrong record shows in the text as well as in the index.
        content += "#beginglsl codeblock b" + std::to_string(i) + "\nfloat v" + std::to_string(i) +
                   ";\n#endglsl\n";
    }
    bool result = false;
    EXPECT_EQ("", files.Load(files.Write("many.glsl", content), &result));
    EXPECT_TRUE(result);
    ASSERT_EQ(static_cast<std::size_t>(blocks), GlShaderMgr::BlockTable().size());
    // Samples the first two, one in the middle and the last. Blocks are stored in file order, so
    // block b9999 must be found at index 9999.
    for (int i : {0, 1, 9999, blocks - 1}) {
        const std::size_t at = GlShaderMgr::FindShdrInfo("b" + std::to_string(i));
        EXPECT_EQ(static_cast<std::size_t>(i), at);
        EXPECT_EQ("float v" + std::to_string(i) + ";\n", GlShaderMgr::BlockTable()[at].sourceText);
    }
    // Neither a name in other case nor the bare prefix of existing names may match; both give the
    // size of the table.
    EXPECT_EQ(GlShaderMgr::BlockTable().size(), GlShaderMgr::FindShdrInfo("B0"));
    EXPECT_EQ(GlShaderMgr::BlockTable().size(), GlShaderMgr::FindShdrInfo("b"));
}
