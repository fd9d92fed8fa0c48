#include <GL/glew.h>

#include "Callbacks.h"
#include "GlErrors.h"
#include "LinearR4.h"
#include "Scene.h"

namespace {

const double kHalfSize = 5.5;  // the square that always fits
const double kNear = 1.0;      // the eye at z = 6 sees world z from 5 ...
const double kFar = 13.0;      // ... down to -7

MatrixR4 projMatrix;

}  // namespace

void OrthoExtents(int width, int height, double* xmax, double* ymax) {
    const double w = width == 0 ? 1.0 : static_cast<double>(width);
    const double h = height == 0 ? 1.0 : static_cast<double>(height);
    const double r = (w * kHalfSize) / (h * kHalfSize);
    if (r > 1.0) {
        *xmax = kHalfSize * r;
        *ymax = kHalfSize;
    } else {
        *xmax = kHalfSize;
        *ymax = kHalfSize / r;
    }
}

MatrixR4 ProjectionFor(int width, int height) {
    double xmax = 0.0, ymax = 0.0;
    OrthoExtents(width, height, &xmax, &ymax);
    MatrixR4 projection;
    projection.SetOrtho(-xmax, xmax, -ymax, ymax, kNear, kFar);
    return projection;
}

void FramebufferSizeCallback(GLFWwindow* /*window*/, int width, int height) {
    glViewport(0, 0, width, height);
    projMatrix = ProjectionFor(width, height);
    projMatrix.ToFloatArray(theScene.matEntries);
    const unsigned int programs[2] = {theScene.programGouraud, theScene.programPhong};
    for (unsigned int program : programs) {
        if (glIsProgram(program)) {
            glUseProgram(program);
            glUniformMatrix4fv(glGetUniformLocation(program, "projectionMatrix"), 1, GL_FALSE,
                               theScene.matEntries);
        }
    }
    CheckGlErrors();
}
