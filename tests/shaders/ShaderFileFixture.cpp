/*
 * Gives each shader test a block table cleared on entry and on exit, and helpers that write shader
 * files into a temporary folder and load them with standard error captured.
 */
#include "tests/shaders/ShaderFileFixture.h"

#include <fstream>

ShaderFileFixture::ShaderFileFixture() : folder_("orvanel-shaders") { GlShaderMgr::ClearBlockTable(); }

ShaderFileFixture::~ShaderFileFixture() { GlShaderMgr::ClearBlockTable(); }

std::string ShaderFileFixture::Write(const std::string& name, const std::string& content) {
    const std::string path = folder_.Utf8(name);
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(std::filesystem::u8path(path), std::ios::binary) << content;
    return path;
}

std::string ShaderFileFixture::Load(const std::string& path, bool* result) {
    testing::internal::CaptureStderr();
    *result = GlShaderMgr::LoadShaderSource(path.c_str());
    return testing::internal::GetCapturedStderr();
}
