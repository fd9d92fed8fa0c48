// WebGL 2 encodes every write into an sRGB buffer; there is nothing to set.
#include "gl/SrgbWrites.h"

void SetSrgbWrites(bool /*on*/) {}
