// The matrices a turning camera needs beside LinearR4's own: turns about
// the x and z axes, the general product that chains them, and the
// perspective frustum. Like LinearR4 they are plain values in double
// precision, stored column by column.
#pragma once

#include "math/LinearR4.h"

// a * b: b is applied first.
MatrixR4 Product(const MatrixR4& a, const MatrixR4& b);

// A turn by the angle (radians, counter-clockwise looking down the axis
// towards the origin) about the x axis and about the z axis.
MatrixR4 TurnAboutX(double radians);
MatrixR4 TurnAboutZ(double radians);

// The glFrustum matrix of a frustum symmetric about the eye axis: at the
// near distance the view spans [-halfWidth, halfWidth] x [-halfHeight,
// halfHeight]; near and far are distances along -z, both above 0. Row 3 is
// (0, 0, -1, 0): the matrix is not affine.
MatrixR4 SymmetricFrustum(double halfWidth, double halfHeight, double nearDist, double farDist);

// The inverse of a, by its cofactors, into *inverse; false, leaving
// *inverse as it was, when a is singular (a projection not yet framed, say).
bool Inverse(const MatrixR4& a, MatrixR4* inverse);
// a applied to the point (v, 1) and divided through by the w it gives:
// what a projection, or its inverse, makes of a point that is not at
// infinity. A w of 0 gives the undivided point.
VectorR3 ProjectPoint(const MatrixR4& a, const VectorR3& v);
