// The browser's wireframe: WebGL 2 has no glPolygonMode, so the
// WEBGL_polygon_mode extension is asked for, and where the browser lacks it
// the meshes draw their edges themselves.
#include "gl/Wireframe.h"

#include <emscripten.h>

// The extension's call on the current WebGL context; 0 when the browser
// does not offer it.
EM_JS(int, WebPolygonMode, (int lines), {
    const ext = GLctx.getExtension('WEBGL_polygon_mode');
    if (!ext) {
        return 0;
    }
    ext.polygonModeWEBGL(GLctx.FRONT_AND_BACK, lines ? ext.LINE_WEBGL : ext.FILL_WEBGL);
    return 1;
});

namespace {

bool edges = false;
bool linesAsked = false;  // until lines are first asked for, the context's default fill stands

}  // namespace

void SetWireframe(bool lines) {
    linesAsked = linesAsked || lines;
    if (linesAsked) {
        edges = WebPolygonMode(lines ? 1 : 0) == 0 && lines;
    }
}

bool WireframeAsEdges() { return edges; }
