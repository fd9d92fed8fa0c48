// LinearR4: the host-side arithmetic of Orvanel. A three-component vector and
// a 4 x 4 matrix, both in double precision; the matrix is stored column by
// column, m[4*j + i] being row i of column j, so that ToFloatArray hands
// OpenGL a mat4 without transposition. Products are formed in the exact order
// written in each operation: the last bits of the results are relied on.
#pragma once

struct VectorR3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    VectorR3() = default;
    VectorR3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    void Set(double x_, double y_, double z_) { x = x_; y = y_; z = z_; }

    // Scales to length 1 by one reciprocal square root; a zero vector becomes
    // NaNs, and nothing in the program normalises one.
    void Normalize();
};

// The vector arithmetic of the lighting equation, the probe's arrows and
// the spot's aim, each written once here so that the last bits come out of
// one translation unit compiled without fused multiply-adds. Every result
// is formed component by component in the order written.
VectorR3 Add(const VectorR3& a, const VectorR3& b);        // a + b
VectorR3 Sub(const VectorR3& a, const VectorR3& b);        // a - b
VectorR3 Scaled(double s, const VectorR3& a);              // s a
VectorR3 AddScaled(const VectorR3& a, double s, const VectorR3& b);  // a + s b, each product then its sum
VectorR3 Times(const VectorR3& a, const VectorR3& b);      // component by component: a colour through a filter
double Dot(const VectorR3& a, const VectorR3& b);          // (ax bx + ay by) + az bz
VectorR3 Cross(const VectorR3& a, const VectorR3& b);
// a / |a| as Normalize makes it, by one reciprocal of the square root, but
// the zero vector for a zero a rather than NaNs: the equation and the
// arrows meet zero vectors (a light at the point, a viewer at infinity).
VectorR3 Normalized(const VectorR3& a);

class MatrixR4 {
public:
    // Column-major entries: m[0..3] is column 0, m[12..14] the translation.
    double m[16];

    MatrixR4() { SetIdentity(); }

    void SetIdentity();
    void Set(const double (&entries)[16]);

    // Row 3 is (0, 0, 0, w) with w != 0.
    bool IsAffine() const;

    // Maps a point, divided through by m[15]; the matrix must be affine.
    void TransformPoint(VectorR3& v) const;
    // Maps a direction by the upper-left 3 x 3 block; the matrix must be affine.
    void TransformDirection(VectorR3& v) const;

    // M <- M * T(tx, ty, tz): only column 3 changes.
    void MultTranslate(double tx, double ty, double tz);
    // M <- M * diag(s, s, s, 1): only columns 0 to 2 change.
    void MultScale(double s);

    // The glOrtho matrix; near and far are distances along -z.
    void SetOrtho(double left, double right, double bottom, double top, double nearDist,
                  double farDist);

    void ToFloatArray(float dest[16]) const;
};
