#include "Wireframe.h"

#include "GlApi.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

namespace {

bool edges = false;

}  // namespace

void SetWireframe(bool lines) {
    // The extension's entry point on the current WebGL context; 0 when the
    // browser does not offer it.
    const int done = EM_ASM_INT(
        {
            const ext = GLctx.getExtension('WEBGL_polygon_mode');
            if (!ext) {
                return 0;
            }
            ext.polygonModeWEBGL(GLctx.FRONT_AND_BACK, $0 ? ext.LINE_WEBGL : ext.FILL_WEBGL);
            return 1;
        },
        lines ? 1 : 0);
    edges = lines && done == 0;
}

bool WireframeAsEdges() { return edges; }

#else

void SetWireframe(bool lines) { glPolygonMode(GL_FRONT_AND_BACK, lines ? GL_LINE : GL_FILL); }

bool WireframeAsEdges() { return false; }

#endif
