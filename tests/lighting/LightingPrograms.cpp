#include "LightingPrograms.h"


#include "GlApi.h"
#include <gtest/gtest.h>

#include "DurEdodu.h"
#include "GlShaderMgr.h"
#include "OrvanelProcess.h"

LightingPrograms BuildLightingPrograms() {
    LightingPrograms p;
    GlShaderMgr::ClearBlockTable();
    testing::internal::CaptureStderr();
    GlShaderMgr::LoadShaderSource(ProgramShaderFile().c_str());
    const char* gouraudVs[] = {"vertexShader_PhongGouraud", "calcPhongLighting"};
    const char* gouraudFs[] = {"fragmentShader_PhongGouraud", "applyTextureMap"};
    const char* phongVs[] = {"vertexShader_PhongPhong"};
    const char* phongFs[] = {"fragmentShader_PhongPhong", "calcPhongLighting", "applyTextureMap"};
    const unsigned int gouraud[2] = {GlShaderMgr::CompileShader(2, gouraudVs),
                                     GlShaderMgr::CompileShader(2, gouraudFs)};
    p.gouraud = GlShaderMgr::LinkShaderProgram(2, gouraud);
    const unsigned int phong[2] = {GlShaderMgr::CompileShader(1, phongVs),
                                   GlShaderMgr::CompileShader(3, phongFs)};
    p.phong = GlShaderMgr::LinkShaderProgram(2, phong);
    p.messages = testing::internal::GetCapturedStderr();
    return p;
}

void LightingProgramsTest::SetUp() {
    GlContextTest::SetUp();
    phResetModuleState();
    programs_ = BuildLightingPrograms();
    ASSERT_EQ("", programs_.messages);
    ASSERT_NE(0u, programs_.gouraud);
    ASSERT_NE(0u, programs_.phong);
}

void LightingProgramsTest::TearDown() {
    glUseProgram(0);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    GlShaderMgr::ClearBlockTable();
}
