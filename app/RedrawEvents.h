// The window's events that may change the picture, for the main loop's
// FramePacer: a key, a resize, a window uncovered or asking to be drawn
// again, and, while the lab's panel is shown, every mouse event and typed
// character. The pointer over the plain scene changes nothing and asks for
// no frame.
#pragma once

struct GLFWwindow;

// Installs a callback for each of those events that notes it and passes it
// on to the callback installed before (the key commands, the viewport).
// Run once after StartProgram and before the panel is first shown: ImGui's
// callbacks then pass every event on to these.
void WatchForRedraws(GLFWwindow* window);

// How many frames the events since the last call ask for, and the lab's
// state as of now (a screenshot to take, a field of the panel being
// edited); 0 when nothing may have changed.
int TakeRedrawRequest();
