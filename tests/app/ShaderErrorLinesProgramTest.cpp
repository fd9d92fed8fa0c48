// A broken shader file as a user meets it: the driver numbers the lines of
// each shader's joined blocks, so after its log a reload names the error at
// the file's own line, as editors and terminals read "FILE:LINE:"; a plain
// start with the same file prints only what it always has.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/OrvanelProcess.h"
#include "tests/support/Wait.h"

namespace {

const double kTimeout = 60.0;
const char kStillDrawing[] = "Orvanel: DurEdodu.glsl has errors; still drawing with the shaders loaded before.\n";

// The program's file with an undeclared name on line 257, in the lighting
// block that both programs compile.
std::string FileWithErrorOnLine257() {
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
    return file.replace(at, was.size(), "        float NdotL = dot(N, lx);\n");
}

}  // namespace

TEST(ShaderErrorLinesProgramTest, AReloadNamesTheErrorAtTheFilesLine) {
    RunOptions options;
    options.args = {"--set", "paused=on"};
    auto program = OrvanelProcess::Start(options);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kTimeout));
    // The watch starts before the first frame.
    Image image;
    ASSERT_TRUE(program->GrabWhen([](const Image& i) { return i.width > 0 && i.At(i.width / 2 + 136, i.height / 2)[0] > 60; },
                                  kTimeout, &image));

    const std::string path = program->WorkDir() + "/DurEdodu.glsl";
    std::ofstream(path + ".new", std::ios::binary) << FileWithErrorOnLine257();
    ASSERT_EQ(0, std::rename((path + ".new").c_str(), path.c_str()));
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
