// The text of the program's own shader file, lighting/DurEdodu.glsl: what
// tests write into a working directory, edit or break.
#pragma once

#include <string>

std::string ProgramFile();
