#include "scene/Framing.h"

#include <algorithm>
#include <cmath>

#include "scene/Scene.h"

void OrthoExtents(int width, int height, double* xmax, double* ymax) {
    const double w = width == 0 ? 1.0 : static_cast<double>(width);
    const double h = height == 0 ? 1.0 : static_cast<double>(height);
    const double r = (w * kViewHalfSize) / (h * kViewHalfSize);
    // 800 × 400 gives r = 2, so xmax doubles; 400 × 800 gives 0.5, and dividing by it doubles
    // ymax.
    if (r > 1.0) {
        *xmax = kViewHalfSize * r;
        *ymax = kViewHalfSize;
    } else {
        *xmax = kViewHalfSize;
        *ymax = kViewHalfSize / r;
    }
}

MatrixR4 ProjectionFor(int width, int height) {
    double xmax = 0.0, ymax = 0.0;
    OrthoExtents(width, height, &xmax, &ymax);
    MatrixR4 projection;
    projection.SetOrtho(-xmax, xmax, -ymax, ymax, kViewNear, kViewFar);
    return projection;
}

// The shorter side spans the view in both pictures: a pixel's offset from
// the centre scales by the ratio of the shorter sides.
void PixelInFraming(int x, int y, int fromWidth, int fromHeight, int toWidth, int toHeight, int* toX, int* toY) {
    const double scale = static_cast<double>(std::max(1, std::min(toWidth, toHeight))) /
                         std::max(1, std::min(fromWidth, fromHeight));
    // From 800 × 600 to 400 × 300 the scale is 0.5: x = 400 lies 0.5 right of the centre, giving
    // 200.25 and pixel 200.
    const double cx = (x + 0.5 - 0.5 * fromWidth) * scale + 0.5 * toWidth;
    const double cy = (y + 0.5 - 0.5 * fromHeight) * scale + 0.5 * toHeight;
    *toX = static_cast<int>(std::floor(cx));
    *toY = static_cast<int>(std::floor(cy));
}

// The shorter side spans 2 kViewHalfSize units.
namespace {
double UnitsPerPixel(int width, int height) { return 2.0 * kViewHalfSize / std::max(1, std::min(width, height)); }
}  // namespace

void PixelToPlane(int x, int y, int width, int height, double* px, double* py) {
    const double unit = UnitsPerPixel(width, height);
    *px = (x + 0.5 - 0.5 * width) * unit;
    *py = (0.5 * height - y - 0.5) * unit;
}

void PlaneToPixel(double px, double py, int width, int height, int* x, int* y) {
    const double unit = UnitsPerPixel(width, height);
    // Held far outside any picture, so that the cast stays defined.
    const auto whole = [](double at) { return static_cast<int>(std::floor(std::max(-1e9, std::min(1e9, at)))); };
    *x = whole(px / unit + 0.5 * width);
    *y = whole(0.5 * height - py / unit);
}
