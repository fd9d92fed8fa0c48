// Screenshots: the frame as the scene drew it, before anything is drawn
// over it, saved as a PNG in the working directory.
#pragma once

#include <string>

#include "lab/Png.h"

// The colour buffer being drawn (the back buffer), width x height pixels
// from (x, y) up and to the right, as rows from the top.
RgbImage ReadBackBuffer(int x, int y, int width, int height);

// Writes the image to a new file orvanel-YYYYMMDD-HHMMSS.png of the local
// time in the working directory, or -2, -3, ... after the time when that
// name is taken, and prints "Saved NAME" on standard output. When it cannot
// be written, one line on standard error names the file and the reason.
// The file's name, or "" on failure.
std::string SaveScreenshot(const RgbImage& image);

// Saves the viewport's part of the back buffer if a screenshot was asked for
// (theLab.screenshotRequested), and clears the request. The main loop calls
// it after the scene is drawn and before anything else is.
void TakeRequestedScreenshot();
