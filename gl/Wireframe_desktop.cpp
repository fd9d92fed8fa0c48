// Desktop OpenGL's wireframe: one call, and the meshes never draw edges of
// their own.
#include "gl/Wireframe.h"

#include "gl/GlApi.h"

void SetWireframe(bool lines) { glPolygonMode(GL_FRONT_AND_BACK, lines ? GL_LINE : GL_FILL); }

bool WireframeAsEdges() { return false; }
