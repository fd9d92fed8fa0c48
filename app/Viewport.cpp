#include "GlApi.h"

#include "Callbacks.h"
#include "LinearR4.h"
#include "Scene.h"

void OrthoExtents(int width, int height, double* xmax, double* ymax) {
    const double w = width == 0 ? 1.0 : static_cast<double>(width);
    const double h = height == 0 ? 1.0 : static_cast<double>(height);
    const double r = (w * kViewHalfSize) / (h * kViewHalfSize);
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

void FramebufferSizeCallback(GLFWwindow* /*window*/, int width, int height) {
    glViewport(0, 0, width, height);
    SetProjection(ProjectionFor(width, height));
}

