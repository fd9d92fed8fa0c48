// The lighting shader file as the program reads it: it loads without a
// message, holds the five blocks with their types, and each of the four
// block lists, joined as the program joins them, passes glslangValidator, a
// compiler independent of the driver.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lighting/ProgramBlocks.h"
#include "shaders/GlShaderMgr.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/TempFolder.h"

namespace {

std::string Joined(const phBlockList& list) {
    std::string text;
    for (int i = 0; i < list.count; i++) {
        const std::string name = list.names[i];
        const std::size_t at = GlShaderMgr::FindShdrInfo(name);
        EXPECT_LT(at, GlShaderMgr::BlockTable().size()) << name;
        if (at < GlShaderMgr::BlockTable().size()) {
            text += GlShaderMgr::BlockTable()[at].sourceText;
        }
    }
    return text;
}

// glslangValidator's exit status for the text as a shader of the given
// stage, with what it printed.
int Validate(const std::string& text, const std::string& stage, std::string* output) {
    // A folder of this process's own, whatever else runs beside it.
    const TempFolder folder("orvanel-check");
    const std::string path = folder.Utf8("orvanel-check." + stage);
    FILE* f = std::fopen(path.c_str(), "w");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    const std::string command = std::string(GLSLANG_VALIDATOR) + " " + path + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output->append(buffer, n);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(ShaderFileTest, LoadsWithoutAMessageAndHoldsTheFiveBlocks) {
    GlShaderMgr::ClearBlockTable();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(GlShaderMgr::LoadShaderSource(ProgramShaderFile().c_str()));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    const struct {
        const char* name;
        int type;
    } blocks[] = {
        {"vertexShader_PhongGouraud", 0}, {"fragmentShader_PhongGouraud", 1},
        {"vertexShader_PhongPhong", 0},   {"fragmentShader_PhongPhong", 1},
        {"calcPhongLighting", 3},         {"applyTextureMap", 3},
    };
    for (const auto& b : blocks) {
        const std::size_t at = GlShaderMgr::FindShdrInfo(b.name);
        ASSERT_LT(at, GlShaderMgr::BlockTable().size()) << b.name;
        EXPECT_EQ(b.type, GlShaderMgr::BlockTable()[at].shaderType) << b.name;
    }
    GlShaderMgr::ClearBlockTable();
}

TEST(ShaderFileTest, EachBlockListPassesAnIndependentCompiler) {
    GlShaderMgr::ClearBlockTable();
    testing::internal::CaptureStderr();
    GlShaderMgr::LoadShaderSource(ProgramShaderFile().c_str());
    testing::internal::GetCapturedStderr();
    const struct {
        phBlockList blocks;
        const char* stage;
    } lists[] = {
        {phGouraudBlocks.vertex, "vert"},
        {phGouraudBlocks.fragment, "frag"},
        {phPhongBlocks.vertex, "vert"},
        {phPhongBlocks.fragment, "frag"},
    };
    for (const auto& list : lists) {
        std::string output;
        EXPECT_EQ(0, Validate(Joined(list.blocks), list.stage, &output))
            << list.blocks.names[0] << ":\n" << output;
    }
    // The check itself can fail: a broken list is refused.
    const char* const lightingAlone[] = {"calcPhongLighting"};
    std::string output;
    EXPECT_NE(0, Validate(Joined(phBlockList{1, lightingAlone}), "frag", &output))
        << "calcPhongLighting alone uses blocks it does not declare";
    GlShaderMgr::ClearBlockTable();
}
