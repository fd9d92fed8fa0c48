// The page's implementation of the panel (the seam panel, chosen in
// lab/CMakeLists.txt) is lil-gui, outside the canvas: F1 shows and hides it
// through the page's script, and its fields take their keys from the
// browser, so none of the canvas's keys is ever the panel's.
#include <emscripten.h>

#include "lab/Panel.h"

EM_JS(void, ShowPagePanel, (int shown), {
    if (Module.orvanelShowPanel) Module.orvanelShowPanel(shown);
});

namespace {

bool shown = true;  // the page shows its panel from the start

}  // namespace

void TogglePanel(GLFWwindow* /*window*/) {
    shown = !shown;
    ShowPagePanel(shown ? 1 : 0);
}

bool PanelShown() { return shown; }

int PanelSidebarWidth(int /*framebufferWidth*/) { return 0; }  // the page's panel is beside the canvas

bool PanelWantsKeyboard() { return false; }

bool PanelHoldsEscape() { return false; }

void DrawPanel(GLFWwindow* /*window*/, int /*width*/, int /*height*/) {}

void NotePanelInput() {}  // the browser hands lil-gui its events itself

void DestroyPanel() {}
