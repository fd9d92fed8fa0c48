/*
 * Builds both shading programs from the real shader file and frames each test that uses them.
 * SetUp needs the base fixture's set-up first, then forgets the learned layout and links the
 * programs without registering them. TearDown fails a test that left an OpenGL error behind.
 */
#include "tests/lighting/LightingPrograms.h"

#include "gl/GlApi.h"
#include <gtest/gtest.h>

#include "lighting/DurEdodu.h"
#include "lighting/ProgramBlocks.h"
#include "shaders/GlShaderMgr.h"
#include "tests/support/OrvanelProcess.h"

LightingPrograms BuildLightingPrograms() {
    LightingPrograms p;
    GlShaderMgr::ClearBlockTable();
    testing::internal::CaptureStderr();
    GlShaderMgr::LoadShaderSource(ProgramShaderFile().c_str());
    auto link = [](const phProgramBlocks& blocks) {
        const unsigned int shaders[2] = {
            GlShaderMgr::CompileShader(blocks.vertex.count, blocks.vertex.names),
            GlShaderMgr::CompileShader(blocks.fragment.count, blocks.fragment.names)};
        return GlShaderMgr::LinkShaderProgram(2, shaders);
    };
    p.gouraud = link(phGouraudBlocks);
    p.phong = link(phPhongBlocks);
    p.messages = testing::internal::GetCapturedStderr();
    return p;
}

void LightingProgramsTest::SetUp() {
    GlContextTest::SetUp();
    phResetModuleState();
    programs_ = BuildLightingPrograms();
    // Output of any kind from loading, compiling or linking stops the test here, even if both
    // programs were linked.
    ASSERT_EQ("", programs_.messages);
    ASSERT_NE(0u, programs_.gouraud);
    ASSERT_NE(0u, programs_.phong);
}

void LightingProgramsTest::TearDown() {
    glUseProgram(0);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    GlShaderMgr::ClearBlockTable();
}
