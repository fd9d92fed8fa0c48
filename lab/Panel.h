// The lighting lab's panel: a view over the settings model that holds no
// setting of its own. It reads the values from the model and hands every
// change to ChangeSetting, as the keys do, so a key and its widget always
// agree.
//
// This header is a seam with one implementation a build, chosen in
// lab/CMakeLists.txt (the target panel): the desktop's Dear ImGui panel
// over the scene (lab/Panel.cpp and the files beside it), and the page's
// lil-gui panel beside the canvas (web/WebPanel.cpp). Nothing of ImGui
// exists until the desktop's panel is first shown (F1 or --panel): until
// then no ImGui call is made and no ImGui object lives in OpenGL.
#pragma once

struct GLFWwindow;

// Shows the panel, creating ImGui and its OpenGL objects the first time, or
// hides it again.
void TogglePanel(GLFWwindow* window);
bool PanelShown();

// The sidebar: the panel's window kPanelWidth pixels wide, kPanelMargin
// pixels from the window's edges and from the scene, so that the scene's
// part starts kPanelSidebar pixels from the left; never more than half the
// window.
constexpr int kPanelMargin = 8;
constexpr int kPanelWidth = 330;
constexpr int kPanelSidebar = kPanelWidth + 2 * kPanelMargin;

// The width of the window's left part that the shown panel takes, as a
// sidebar, for a framebuffer this wide; 0 while it is hidden. The scene is
// framed in the rest.
int PanelSidebarWidth(int framebufferWidth);

// True while a field of the panel is being edited: the keys are its then.
bool PanelWantsKeyboard();
// True while one of the panel's popups (a colour picker, say) is open; the
// panel then closes it, and Escape is not the program's.
bool PanelHoldsEscape();

// Draws the panel over the frame while it is shown; nothing while hidden.
// The main loop calls it after the scene (and a screenshot) are done.
// ImGui builds a frame only in the few frames after an event of the window
// (NotePanelInput), when the readout is due, while a field is edited or
// after something it shows changed (theLab.version); every other frame lays
// the pixels it drew last over the scene again. The framebuffer is
// width x height.
void DrawPanel(GLFWwindow* window, int width, int height);

// An event of the window arrived while the panel is shown: ImGui takes it
// in over the next few frames.
void NotePanelInput();

// Destroys what TogglePanel created, while the context is still there;
// nothing if the panel was never shown.
void DestroyPanel();
