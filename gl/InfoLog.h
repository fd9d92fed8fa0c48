// The whole info log of a shader or of a program, as text; empty when the
// driver has none.
#pragma once

#include <string>

std::string ShaderInfoLog(unsigned int shader);
std::string ProgramInfoLog(unsigned int program);
