// Drawing filled or as lines: the one OpenGL state that the desktop and the
// browser set in different ways. Desktop OpenGL has glPolygonMode. WebGL 2
// has no such call; where the browser offers the WEBGL_polygon_mode
// extension, it does the same, and elsewhere the request is kept for the
// geometry, which then draws its edges as lines (WireframeAsEdges).
// Each target has its file (Wireframe_desktop.cpp, Wireframe_web.cpp).
#pragma once

// Both faces filled (false) or drawn as lines (true).
void SetWireframe(bool lines);

// True on a browser without WEBGL_polygon_mode while lines are asked for:
// meshes then draw their edges with GL_LINES themselves. Always false on
// the desktop.
bool WireframeAsEdges();
