// The parts of the desktop's panel, each a file of one job, which
// Panel.cpp's life cycle puts together in each frame ImGui builds. Only the
// panel's own files include this.
#pragma once

struct GLFWwindow;

// PanelWidgets.cpp: the widgets, made from the settings table, section by
// section; and the buttons under them.
void SettingsWidgets();
void PanelButtons(GLFWwindow* window);

// PanelPlots.cpp: the Plots section, under the shaders' line, folded at
// first: the lobe at the probe and the lights' falloff, each savable.
void PlotsSection();

// PanelSceneInput.cpp: what a click on the scene beside the panel does,
// taken before the panel's window is begun: the divider's drag, else the
// probe's placing. The framebuffer is width x height.
void TakeSceneInput(int width, int height);
// The panel is shown again: a press made while it was hidden, which
// ImGui's backend still holds for its next frame, is no click. Run between
// the backend's and ImGui's new frame, DropHiddenPresses gives that frame
// the buttons as they are now.
void ForgetHiddenClicks();
void DropHiddenPresses(GLFWwindow* window);

// PanelReadout.cpp: what the panel reads out: the frame time, the
// renderer, the window's size and the light's angle, refreshed a few times
// a second; the shaders' state; the last thing the program said, heard
// through the message sink while the panel exists.
void MeasureFrame(double now);
bool ReadoutDue(double now);
void Readout(GLFWwindow* window);
void ShaderStatus();
void LastSaid();
// The frame times and the readout's text start again, as when the panel
// is shown or hidden.
void RestartReadout();
// Puts the panel's listener in front of the message sink, and back out:
// StopListening also forgets what was heard.
void ListenToMessages();
void StopListening();
