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
