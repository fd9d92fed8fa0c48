/*
 * Carries out the vector and column-major matrix arithmetic in double precision. The free
 * functions return new vectors, while the methods that build or apply a matrix write in place.
 * MultTranslate and MultScale multiply on the right, so the last one called acts first on a point:
 * from the identity, a translation by 1 along x and then a scale by 2 send x = 3 to 7.
 */
#include "math/LinearR4.h"

#include <cassert>
#include <cmath>

void VectorR3::Normalize() {
    const double f = 1.0 / std::sqrt(x * x + y * y + z * z);
    x *= f;
    y *= f;
    z *= f;
}

VectorR3 Add(const VectorR3& a, const VectorR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

VectorR3 Sub(const VectorR3& a, const VectorR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

VectorR3 Scaled(double s, const VectorR3& a) { return {s * a.x, s * a.y, s * a.z}; }

VectorR3 AddScaled(const VectorR3& a, double s, const VectorR3& b) {
    return {a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
}

VectorR3 Times(const VectorR3& a, const VectorR3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

double Dot(const VectorR3& a, const VectorR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

VectorR3 Cross(const VectorR3& a, const VectorR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

VectorR3 Normalized(const VectorR3& a) {
    const double length = std::sqrt(Dot(a, a));
    return length > 0.0 ? Scaled(1.0 / length, a) : VectorR3(0.0, 0.0, 0.0);
}

void MatrixR4::SetIdentity() {
    for (int k = 0; k < 16; k++) {
        // Entry 4*j + i is on the diagonal when i equals j, which gives the multiples of 5: 0, 5,
        // 10 and 15.
        m[k] = (k % 5 == 0) ? 1.0 : 0.0;
    }
}

void MatrixR4::Set(const double (&entries)[16]) {
    for (int k = 0; k < 16; k++) {
        m[k] = entries[k];
    }
}

bool MatrixR4::IsAffine() const {
    return m[3] == 0.0 && m[7] == 0.0 && m[11] == 0.0 && m[15] != 0.0;
}

void MatrixR4::TransformPoint(VectorR3& v) const {
    // Under NDEBUG this check vanishes, and the first three entries of row 3 would simply be
    // ignored; ProjectPoint handles such matrices.
    assert(IsAffine());
    const double w = 1.0 / m[15];
    // Copies are needed because v.x is overwritten before the other two rows read it.
    const double x = v.x, y = v.y, z = v.z;
    v.x = (m[0] * x + m[4] * y + m[8] * z + m[12]) * w;
    v.y = (m[1] * x + m[5] * y + m[9] * z + m[13]) * w;
    v.z = (m[2] * x + m[6] * y + m[10] * z + m[14]) * w;
}

void MatrixR4::TransformDirection(VectorR3& v) const {
    assert(IsAffine());
    const double x = v.x, y = v.y, z = v.z;
    // Column 3 and m[15] play no part, so a translation leaves directions alone. A scale in the
    // matrix does change the length.
    v.x = m[0] * x + m[4] * y + m[8] * z;
    v.y = m[1] * x + m[5] * y + m[9] * z;
    v.z = m[2] * x + m[6] * y + m[10] * z;
}

void MatrixR4::MultTranslate(double tx, double ty, double tz) {
    for (int r = 0; r < 4; r++) {
        // Each row reads only its own entries, so the update works in place. Row 3 is included,
        // which keeps the product right for a matrix that is not affine.
        m[12 + r] = m[r] * tx + m[4 + r] * ty + m[8 + r] * tz + m[12 + r];
    }
}

void MatrixR4::MultScale(double s) {
    for (int k = 0; k < 12; k++) {
        m[k] *= s;
    }
}

void MatrixR4::SetOrtho(double left, double right, double bottom, double top, double nearDist,
                        double farDist) {
    // Multiplying by reciprocals rather than dividing decides the last bit of
    // the translation column (m[14] is -1.1666666666666665 for near 1, far 13)
    // and gives negative zeros for a symmetric box.
    const double rx = 1.0 / (left - right);
    const double ry = 1.0 / (bottom - top);
    const double rz = 1.0 / (nearDist - farDist);
    // Clears what an earlier use left in the entries not set below.
    SetIdentity();
    m[0] = -2.0 * rx;
    m[5] = -2.0 * ry;
    m[10] = 2.0 * rz;
    m[12] = (right + left) * rx;
    m[13] = (top + bottom) * ry;
    // For near 1 and far 13, m[10] is -1/6 and m[14] is -7/6, so z = -1 maps to -1 and z = -13 to
    // 1.
    m[14] = (farDist + nearDist) * rz;
}

void MatrixR4::ToFloatArray(float dest[16]) const {
    for (int k = 0; k < 16; k++) {
        dest[k] = static_cast<float>(m[k]);
    }
}
