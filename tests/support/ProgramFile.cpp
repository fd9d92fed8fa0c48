/*
 * Reads the shader file in binary mode, so its line ends come through unchanged.
 */
#include "tests/support/ProgramFile.h"

#include <fstream>
#include <sstream>

#include "tests/support/OrvanelProcess.h"

std::string ProgramFile() {
    std::ifstream in(ProgramShaderFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
