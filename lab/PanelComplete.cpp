// Names every function of lab/Panel.h, linked against one implementation
// of the panel and nothing else (orvanel_panel_implementation): a function
// the implementation lacks fails this program's link, in the build of that
// implementation. It is built, never run.
#include "lab/Panel.h"

int main(int argc, char** /*argv*/) {
    if (argc >= 0) {
        return 0;  // always: what follows is there for the linker alone
    }
    TogglePanel(nullptr);
    DrawPanel(nullptr, 0, 0);
    NotePanelInput();
    DestroyPanel();
    return PanelShown() + PanelSidebarWidth(0) + PanelWantsKeyboard() + PanelHoldsEscape();
}
