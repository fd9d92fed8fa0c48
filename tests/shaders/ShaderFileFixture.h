// A fresh block table and a temporary folder for the shader files of a test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "shaders/GlShaderMgr.h"
#include "tests/support/TempFolder.h"

class ShaderFileFixture {
public:
    ShaderFileFixture();
    ~ShaderFileFixture();

    // Writes a file into the folder and returns its path.
    std::string Write(const std::string& name, const std::string& content);

    // LoadShaderSource of path, returning what it printed on standard error.
    std::string Load(const std::string& path, bool* result);

    const std::string& Dir() const { return folder_.Path(); }

private:
    TempFolder folder_;
};
