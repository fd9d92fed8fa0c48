#include "ShaderFileFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

ShaderFileFixture::ShaderFileFixture() {
    GlShaderMgr::ClearBlockTable();
    char dirTemplate[] = "/tmp/orvanel-shaders-XXXXXX";
    if (mkdtemp(dirTemplate) != nullptr) {
        dir_ = dirTemplate;
    }
}

ShaderFileFixture::~ShaderFileFixture() {
    GlShaderMgr::ClearBlockTable();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string ShaderFileFixture::Write(const std::string& name, const std::string& content) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string ShaderFileFixture::Load(const std::string& path, bool* result) {
    testing::internal::CaptureStderr();
    *result = GlShaderMgr::LoadShaderSource(path.c_str());
    return testing::internal::GetCapturedStderr();
}
