// Desktop OpenGL 3.3 compiles the shader file's blocks as they are written.
#include "shaders/GlslTarget.h"

const std::string& SourceForDriver(const std::string& blockText, std::string*) { return blockText; }
