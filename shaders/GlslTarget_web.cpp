// WebGL 2 compiles GLSL ES 3.00 only: every block is rewritten first, and
// its long lines cut short.
#include "shaders/GlslTarget.h"

const std::string& SourceForDriver(const std::string& blockText, std::string* scratch) {
    *scratch = WithShortLines(ToGlslEs300(blockText));
    return *scratch;
}
