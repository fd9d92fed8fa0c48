// A broken shader file as a user meets it: the driver numbers the lines of
// each shader's joined blocks, so after its log a reload names the error at
// the file's own line, as editors and terminals read "FILE:LINE:"; a plain
// start with the same file prints only what it always has.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/OrvanelProcess.h"
#include "tests/support/Wait.h"

namespace {

const double kTimeout = 60.0;
const char kStillDrawing[] = "Orvanel: DurEdodu.glsl has errors; still drawing with the shaders loaded before.\n";

// The program's file with line 257, in the lighting block that both
// programs compile, replaced by the lines given.
std::string FileWithLine257As(const std::string& lines) {
    std::ifstream in(ProgramShaderFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string file = text.str();
    std::size_t at = 0;
    for (int line = 1; line < 257; line++) {
        at = file.find('\n', at) + 1;
    }
    const std::string was = "        float NdotL = dot(N, l);\n";
    EXPECT_EQ(was, file.substr(at, was.size())) << "the shader file has moved; pick the line anew";
    return file.replace(at, was.size(), lines);
}

// With an undeclared name on line 257.
std::string FileWithErrorOnLine257() { return FileWithLine257As("        float NdotL = dot(N, lx);\n"); }

// Replaces the shader file in the program's working directory at once, as
// an editor's save does.
bool SaveShaderFile(OrvanelProcess* program, const std::string& text) {
    const std::string path = program->WorkDir() + "/DurEdodu.glsl";
    std::ofstream(path + ".new", std::ios::binary) << text;
    return std::rename((path + ".new").c_str(), path.c_str()) == 0;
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

}  // namespace

TEST(ShaderErrorLinesProgramTest, AReloadNamesTheErrorAtTheFilesLine) {
    auto program = StartDrawn();
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(SaveShaderFile(program.get(), FileWithErrorOnLine257()));
    ASSERT_TRUE(WaitUntil([&] { return program->Stderr().find(kStillDrawing) != std::string::npos; }, kTimeout))
        << program->Stderr();
    const std::string err = program->Stderr();
    // Once for each program, after the driver's log and its block names.
    const std::size_t gouraud = err.find("   Above errors from compiling: vertexShader_PhongGouraud, calcPhongLighting.\n");
    const std::size_t phong = err.find("   Above errors from compiling: fragmentShader_PhongPhong, calcPhongLighting, applyTextureMap.\n");
    ASSERT_NE(std::string::npos, gouraud) << err;
    ASSERT_NE(std::string::npos, phong) << err;
    const std::string placed = "\nDurEdodu.glsl:257: error: ";
    EXPECT_NE(std::string::npos, err.find(placed, gouraud)) << err;
    EXPECT_NE(std::string::npos, err.find(placed, phong)) << err;
    EXPECT_GT(err.find("DurEdodu.glsl:257:"), err.find("GlShaderMgr compilation::Shader compilation failed!\n"))
        << "the placed lines follow the driver's log:\n" << err;
    ASSERT_TRUE(program->RequestClose());
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
}

TEST(ShaderErrorLinesProgramTest, APlainStartPrintsTheDriversLogOnly) {
    RunOptions options;
    options.shaderFile = ShaderFile::kText;
    options.shaderText = FileWithErrorOnLine257();
    auto program = OrvanelProcess::Start(options);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kTimeout));
    ASSERT_TRUE(program->RequestClose());
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
    const std::string err = program->Stderr();
    EXPECT_NE(std::string::npos, err.find("GlShaderMgr compilation::Shader compilation failed!\n")) << err;
    EXPECT_EQ(std::string::npos, err.find("DurEdodu.glsl:257:")) << err;
}

// A text wrong on every one of thousands of lines, saved over the file: each
// program's errors all come back at their own lines of the file, in order,
// after the driver's log.
TEST(ShaderErrorLinesProgramTest, AReloadWithThousandsOfErrorsNamesEachAtItsLine) {
    const int kErrors = 20000;
    std::string lines;
    for (int i = 0; i < kErrors; i++) {
        lines += "        lx" + std::to_string(i) + ";\n";
    }
    lines += "        float NdotL = dot(N, l);\n";
    auto program = StartDrawn();
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(SaveShaderFile(program.get(), FileWithLine257As(lines)));
    // Some 4 MB of messages: the time-out is for a loaded machine.
    ASSERT_TRUE(WaitUntil([&] { return program->Stderr().find(kStillDrawing) != std::string::npos; }, 4 * kTimeout))
        << program->Stderr().substr(0, 2000);
    const std::string err = program->Stderr();
    for (const char* heading : {"   Above errors from compiling: vertexShader_PhongGouraud, calcPhongLighting.\n",
                                "   Above errors from compiling: fragmentShader_PhongPhong, calcPhongLighting, "
                                "applyTextureMap.\n"}) {
        std::size_t at = err.find(heading);
        ASSERT_NE(std::string::npos, at) << heading;
        int placed = 0;
        for (int i = 0; i < kErrors; i++, placed++) {
            const std::string line = "\nDurEdodu.glsl:" + std::to_string(257 + i) + ": error: `lx" +
                                     std::to_string(i) + "' undeclared\n";
            at = err.find(line, at);
            if (at == std::string::npos) {
                ADD_FAILURE() << heading << "no line, or one out of order: " << line;
                break;
            }
        }
        EXPECT_EQ(kErrors, placed) << heading;
    }
    ASSERT_TRUE(program->RequestClose());
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
}
