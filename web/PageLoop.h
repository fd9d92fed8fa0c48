// The page's loop, as the functions the page calls reach it: the window
// whose keys a button presses, and the program started again after Escape.
#pragma once

struct GLFWwindow;

// The canvas's window, or null before main has opened it.
GLFWwindow* PageWindow();
// After Escape, the program from its start again in the same context, as a
// new run: the scene built anew from the shader file (the editor's last
// applied text) with every setting at its start value, no request pending,
// the viewport of the canvas's size now and the loop running. Nothing while
// the program runs.
void StartAgain();
