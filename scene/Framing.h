// How the scene is framed in a picture of any size: the orthographic view
// in which a square of half-size kViewHalfSize around the eye axis always
// fits, centred, with one unit as long in x as in y. A resize of the window
// and the panel's sidebar both frame the scene by this one rule.
#pragma once

#include "math/LinearR4.h"

// The half-extents of the visible region for a picture's size; a zero size
// counts as 1.
void OrthoExtents(int width, int height, double* xmax, double* ymax);
// The projection for a picture's size.
MatrixR4 ProjectionFor(int width, int height);

// A pixel of one framing in another: (x, y) of a fromWidth × fromHeight
// picture, origin top left, to the pixel of a toWidth × toHeight picture
// that shows the same point of the scene (nearest pixel centre; it may lie
// outside the picture).
void PixelInFraming(int x, int y, int fromWidth, int fromHeight, int toWidth, int toHeight, int* toX, int* toY);

// A pixel's centre of a width × height picture, origin top left, as the
// point of the scene's plane it shows (eye space x, y; y up), and back: the
// pixel showing a point (it may lie outside the picture). A point named so
// keeps its place in the scene whatever the picture's size.
void PixelToPlane(int x, int y, int width, int height, double* px, double* py);
void PlaneToPixel(double px, double py, int width, int height, int* x, int* y);
