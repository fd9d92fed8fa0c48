// The lighting lab's own state: program-wide, one copy. What the lab adds
// to the demo happens only once asked for (a key, an option), so with none
// of them nothing here changes and no call of the lab reaches OpenGL.
#pragma once

#include <string>

// Where the probe stands: the window pixel whose lighting is explained,
// origin top left as in a screenshot; nothing is probed while it is off.
// Placed at a point of the scene (a click, a copied line or link), the
// pixel is the one showing that point in the window as it is framed now,
// so that the point stays put at any window size and pixel ratio; placed
// at a pixel, it stays that pixel.
struct ProbePlace {
    bool on = false;
    bool inScene = false;
    double sceneX = 0.0, sceneY = 0.0;  // eye space x, y, while inScene
    int x = 0, y = 0;
    unsigned placings = 0;  // each placing of the probe, the same place again too, makes a new block
};

struct LabState {
    bool screenshotRequested = false;  // F12: the next frame is saved as drawn
    bool reloadRequested = false;      // F5 or the panel's Reload: the shaders, at once
    // The panel's line about the shaders: "Shaders loaded HH:MM:SS", or the
    // first lines of the last reload's errors.
    std::string shaderStatus;
    bool shaderStatusIsError = false;
    // Whether the run has used anything beyond the plain demo: an option, F1,
    // F5, F12 or a reload of the shader file. The plain demo leaves its
    // OpenGL objects to end with the context, as it always has; a run that
    // went further gives every object back before the context goes.
    bool beyondDemo = false;
    // Moves on whenever something a view shows may have changed without an
    // event of the window: a setting, the shaders' state, the probe's block.
    unsigned version = 0;
    ProbePlace probe;
    // Whether the window was asked to follow the display's content scale
    // (window.scale=auto). It acts once, as the window is made; later it
    // only travels with a copied command line.
    bool windowFollowsDisplay = false;
};

extern LabState theLab;
