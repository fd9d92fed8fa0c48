// The lighting lab's own state: program-wide, one copy. What the lab adds
// to the demo happens only once asked for (a key, an option), so with none
// of them nothing here changes and no call of the lab reaches OpenGL.
#pragma once

struct LabState {
    bool screenshotRequested = false;  // F12: the next frame is saved as drawn
};

extern LabState theLab;
