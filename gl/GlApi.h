// The OpenGL API as the rest of the program sees it: every file that calls
// OpenGL includes this header and no loader header of its own, so the one
// place that knows how the entry points are loaded is here.
#pragma once

#include <GL/glew.h>
