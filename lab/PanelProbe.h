// The probe's block in the panel: its first line, a table of the names
// and values of the others, and the legend of the arrows, laid out to the
// width the panel's window gives them, so that at the smallest window
// (800 x 600, the sidebar 330 pixels wide) every value and note shows
// whole: a value too long for its cell wraps onto further lines.
#pragma once

#include <string>
#include <vector>

// Draws the block's lines (lab/Explain.h) in the current ImGui window;
// nothing for no lines.
void ProbeTable(const std::vector<std::string>& lines);
