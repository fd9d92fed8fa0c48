// A broken shader file as a user meets it: the driver numbers the lines of
// each shader's joined blocks, so after its log a reload, and a start with
// any option, names each error once at the file's own line, as editors and
// terminals read "FILE:LINE:", with the programs it breaks, and then says
// what still draws; a plain start with the same file prints only what it
// always has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Occurrences.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/Wait.h"

namespace {

const double kTimeout = 60.0;
const char kStillDrawing[] = "Orvanel: DurEdodu.glsl has errors; still drawing with the shaders loaded before.\n";

// The program's file with one line, which held the text was, replaced by
// the lines given.
std::string FileWithLineAs(int number, const std::string& was, const std::string& lines) {
    std::ifstream in(ProgramShaderFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string file = text.str();
    std::size_t at = 0;
    for (int line = 1; line < number; line++) {
        at = file.find('\n', at) + 1;
    }
    EXPECT_EQ(was, file.substr(at, was.size())) << "the shader file has moved; pick the line anew";
    return file.replace(at, was.size(), lines);
}

// Line 257 is in the lighting block that both programs compile.
std::string FileWithLine257As(const std::string& lines) {
    return FileWithLineAs(257, "        float NdotL = dot(N, l);\n", lines);
}

// With an undeclared name on line 257.
std::string FileWithErrorOnLine257() { return FileWithLine257As("        float NdotL = dot(N, lx);\n"); }

// With an undeclared name on line 187, in the Phong program's fragment shader alone.
std::string FileWithPhongErrorOnLine187() {
    return FileWithLineAs(187, "    fragColor = applyTextureMap(vec4(color, 1.0));\n",
                          "    fragColor = applyTextureMap(vec4(colour, 1.0));\n");
}

// Without the #endglsl of its last block, applyTextureMap, begun on line 285.
std::string FileWithoutItsLastEnd() { return FileWithLineAs(298, "#endglsl\n", ""); }

const char kPhongHeading[] =
    "   Above errors from compiling: fragmentShader_PhongPhong, calcPhongLighting, applyTextureMap.\n";
const char kGouraudHeading[] = "   Above errors from compiling: vertexShader_PhongGouraud, calcPhongLighting.\n";

// Replaces the shader file in the program's working directory at once, as
// an editor's save does.
bool SaveShaderFile(OrvanelProcess* program, const std::string& text) {
    const std::string path = program->WorkDir() + "/DurEdodu.glsl";
    std::ofstream(path + ".new", std::ios::binary) << text;
    return std::rename((path + ".new").c_str(), path.c_str()) == 0;
}

// Closed by its close control, it ends with 0, whatever it met.
void ExpectEndOnClose(OrvanelProcess* program) {
    ASSERT_TRUE(program->RequestClose());
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
}

// Started paused, its window drawn, so that the watch has started.
std::unique_ptr<OrvanelProcess> StartDrawn() {
    RunOptions options;
    options.args = {"--set", "paused=on"};
    auto program = OrvanelProcess::Start(options);
    Image image;
    if (!program || !program->WaitForWindow(kTimeout) ||
        !program->GrabWhen([](const Image& i) { return i.width > 0 && i.At(i.width / 2 + 136, i.height / 2)[0] > 60; },
                           kTimeout, &image)) {
        return nullptr;
    }
    return program;
}

// Started, drawn, and then the text saved over its file: once the failed
// reload has said the old shaders still draw, *err is its standard error.
// Null, with the failure reported, when it never says so.
std::unique_ptr<OrvanelProcess> StartedThenSaved(const std::string& text, double timeout, std::string* err) {
    auto program = StartDrawn();
    if (program == nullptr || !SaveShaderFile(program.get(), text)) {
        ADD_FAILURE() << "not started, or not saved";
        return nullptr;
    }
    if (!WaitUntil([&] { return program->Stderr().find(kStillDrawing) != std::string::npos; }, timeout)) {
        ADD_FAILURE() << "no failed reload: " << program->Stderr().substr(0, 2000);
        return nullptr;
    }
    *err = program->Stderr();
    return program;
}

}  // namespace

TEST(ShaderErrorLinesProgramTest, AReloadNamesTheErrorOnceAtTheFilesLine) {
    std::string err;
    auto program = StartedThenSaved(FileWithErrorOnLine257(), kTimeout, &err);
    ASSERT_NE(program, nullptr);
    // Each program's log names its blocks; the placed lines follow both.
    const std::size_t gouraud = err.find(kGouraudHeading);
    const std::size_t phong = err.find(kPhongHeading);
    ASSERT_NE(std::string::npos, gouraud) << err;
    ASSERT_NE(std::string::npos, phong) << err;
    const std::string placed = "\nDurEdodu.glsl:257: error: `lx' undeclared (Gouraud and Phong programs)\n";
    EXPECT_EQ(1u, Occurrences(err, placed)) << "one error of the shared block, listed once:\n" << err;
    EXPECT_GT(err.find(placed), std::max(gouraud, phong)) << err;
    EXPECT_EQ(1u, Occurrences(err, "DurEdodu.glsl:257: error: `lx'")) << err;
    // Mesa's candidate overloads explain the error: notes, not errors.
    EXPECT_EQ(1u, Occurrences(err, "\nDurEdodu.glsl:257: note: float dot(vec3, vec3)\n")) << err;
    EXPECT_EQ(std::string::npos, err.find("DurEdodu.glsl:257: error:    float")) << err;
    EXPECT_GT(err.find(kStillDrawing), err.find(placed)) << err;
    ExpectEndOnClose(program.get());
}

// A save that breaks the file's block structure: after the loader's report,
// the line to mend is named, and the old shaders draw on.
TEST(ShaderErrorLinesProgramTest, AReloadNamesABrokenBlockStructureAtTheLineToMend) {
    std::string err;
    auto program = StartedThenSaved(FileWithoutItsLastEnd(), kTimeout, &err);
    ASSERT_NE(program, nullptr);
    const std::string placed =
        " of DurEdodu.glsl.\nDurEdodu.glsl:285: error: the block `applyTextureMap' begun on line 285 has no "
        "#endglsl: the file ends inside it\n";
    EXPECT_EQ(1u, Occurrences(err, "GlShaderMgr::LoadShaderSource: Unexpected EOF encountered, missing #endglsl.\n"
                                   "     Error on line "))
        << err;
    EXPECT_EQ(1u, Occurrences(err, placed)) << err;
    EXPECT_EQ(kStillDrawing, err.substr(err.rfind("Orvanel: "))) << err;
    ExpectEndOnClose(program.get());
}

// A file broken at start-up: with an option given, the errors at the
// file's lines and a line saying what draws follow the driver's log (or the
// loader's report of a broken block structure), as a reload's do; the plain
// start prints the driver's log and the loader's report alone.
TEST(ShaderErrorLinesProgramTest, AStartWithAnOptionNamesTheErrorsAndWhatDraws) {
    const char kCompiled[] = "   Above errors from compiling: ";
    const char kReport[] = "     Error on line ";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string file;
        const char* after;    // the last of the driver's or the loader's text
        std::string placed;   // "" for none
        std::string drawing;  // the last line on standard error; "" for none
    } cases[] = {
        {"the plain start", {}, FileWithErrorOnLine257(), kPhongHeading, "", ""},
        {"the plain start, the last #endglsl missing", {}, FileWithoutItsLastEnd(), kReport, "", ""},
        {"--set, both programs broken", {"--set", "paused=on"}, FileWithErrorOnLine257(), kCompiled,
         "DurEdodu.glsl:257: error: `lx' undeclared (Gouraud and Phong programs)\n",
         "Orvanel: DurEdodu.glsl has errors; still drawing, but without shaders until a good file is saved there.\n"},
        {"--panel, the Phong program broken", {"--panel"}, FileWithPhongErrorOnLine187(), kCompiled,
         "DurEdodu.glsl:187: error: `colour' undeclared (Phong program)\n",
         "Orvanel: DurEdodu.glsl has errors; still drawing, with the Gouraud program only; the Phong program did not "
         "build.\n"},
        {"--set, the last #endglsl missing", {"--set", "paused=on"}, FileWithoutItsLastEnd(), kReport,
         "DurEdodu.glsl:285: error: the block `applyTextureMap' begun on line 285 has no #endglsl: the file ends "
         "inside it\n",
         "Orvanel: DurEdodu.glsl has errors; still drawing, with both programs built from what of it was read.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.args = c.args;
        options.shaderFile = ShaderFile::kText;
        options.shaderText = c.file;
        auto program = OrvanelProcess::Start(options);
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(program->WaitForWindow(kTimeout));
        ASSERT_TRUE(program->WaitForStdout("Press 'R' key", kTimeout));
        // The start-up's messages all come before the loop takes the close.
        const std::string last = c.drawing.empty() ? c.after : c.drawing;
        ASSERT_TRUE(WaitUntil([&] { return program->Stderr().find(last) != std::string::npos; }, kTimeout))
            << program->Stderr();
        ExpectEndOnClose(program.get());
        const std::string err = program->Stderr();
        if (c.placed.empty()) {
            EXPECT_EQ(std::string::npos, err.find("DurEdodu.glsl:")) << err;
            EXPECT_EQ(std::string::npos, err.find("has errors")) << err;
            continue;
        }
        EXPECT_EQ(1u, Occurrences(err, "\n" + c.placed)) << err;
        EXPECT_GT(err.find(c.placed), err.rfind(c.after)) << err;
        EXPECT_EQ(c.drawing, err.substr(err.rfind("Orvanel: "))) << err;
        EXPECT_GT(err.find(c.drawing), err.find(c.placed)) << err;
    }
}

// A text wrong on every one of thousands of lines, saved over the file: the
// errors all come back at their own lines of the file, each once, in order,
// after the drivers' logs.
TEST(ShaderErrorLinesProgramTest, AReloadWithThousandsOfErrorsNamesEachAtItsLine) {
    const int kErrors = 20000;
    std::string lines;
    for (int i = 0; i < kErrors; i++) {
        lines += "        lx" + std::to_string(i) + ";\n";
    }
    lines += "        float NdotL = dot(N, l);\n";
    // Some 4 MB of messages: the time-out is for a loaded machine.
    std::string err;
    auto program = StartedThenSaved(FileWithLine257As(lines), 4 * kTimeout, &err);
    ASSERT_NE(program, nullptr);
    // Both programs compile the block: each error once, after both logs.
    std::size_t at = std::max(err.find(kGouraudHeading), err.find(kPhongHeading));
    ASSERT_NE(std::string::npos, err.find(kGouraudHeading));
    ASSERT_NE(std::string::npos, at);
    int placed = 0;
    for (int i = 0; i < kErrors; i++, placed++) {
        const std::string line = "\nDurEdodu.glsl:" + std::to_string(257 + i) + ": error: `lx" + std::to_string(i) +
                                 "' undeclared (Gouraud and Phong programs)\n";
        at = err.find(line, at);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no line, or one out of order: " << line;
            break;
        }
    }
    EXPECT_EQ(kErrors, placed);
    EXPECT_EQ(static_cast<std::size_t>(kErrors), Occurrences(err, "' undeclared (Gouraud and Phong programs)\n"));
    ExpectEndOnClose(program.get());
}
