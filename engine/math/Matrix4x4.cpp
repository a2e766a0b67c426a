/*
 * Implements 4x4 transforms for column vectors, with the translation in the last column, so in a
 * product the right-hand matrix is applied first. The fields are separate named floats; a table of
 * member pointers in column-major order lets loops and indexers reach them by number. Public
 * indexers validate their arguments before using the table, while internal loops go straight to
 * it. The inverse and determinant work in double and narrow to float at the end.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

// Column-major order: index = row + column * 4.
constexpr float Matrix4x4::*kFields[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

// Returns the index it was given, so that callers can validate and look up in one expression.
int CheckedIndex(int index) {
    if (index < 0 || index > 15) {
        throw IndexOutOfRangeException("Invalid matrix index!");
    }
    return index;
}

int CheckedIndex(int row, int column) {
    if (row < 0 || row > 3 || column < 0 || column > 3) {
        throw IndexOutOfRangeException("Invalid matrix index!");
    }
    // Row 1, column 3 gives 13, the slot of m13.
    return row + column * 4;
}

int CheckedVectorIndex(int index) {
    if (index < 0 || index > 3) {
        throw IndexOutOfRangeException("Invalid column or row index!");
    }
    return index;
}

} // namespace

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
    : m00(c0.x), m10(c0.y), m20(c0.z), m30(c0.w), m01(c1.x), m11(c1.y), m21(c1.z), m31(c1.w), m02(c2.x), m12(c2.y),
      m22(c2.z), m32(c2.w), m03(c3.x), m13(c3.y), m23(c3.z), m33(c3.w) {}

// Writes just the diagonal and relies on a default-constructed matrix being all zeros, as the
// other builders here do.
Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 m;
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

// Gives the same transform as Translate * Rotate * Scale without the two products. Scaling on the
// right multiplies whole columns of the rotation, so a point is scaled first, then rotated, then
// moved.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& q, const Vector3& scale) {
    Matrix4x4 m = Rotate(q);
    m.m00 *= scale.x;
    m.m10 *= scale.x;
    m.m20 *= scale.x;
    m.m01 *= scale.y;
    m.m11 *= scale.y;
    m.m21 *= scale.y;
    m.m02 *= scale.z;
    m.m12 *= scale.z;
    m.m22 *= scale.z;
    m.m03 = position.x;
    m.m13 = position.y;
    m.m23 = position.z;
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 m = identity();
    m.m03 = v.x;
    m.m13 = v.y;
    m.m23 = v.z;
    return m;
}

// Expects a unit quaternion; another length brings scaling or skew into the result. A quarter turn
// about z has z = w = 0.7071, so zz and wz are both 1, which makes m00 0 and m10 1: the x axis
// lands on y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
    float xx = q.x * x, yy = q.y * y, zz = q.z * z;
    float xy = q.x * y, xz = q.x * z, yz = q.y * z;
    float wx = q.w * x, wy = q.w * y, wz = q.w * z;
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz);
    m.m10 = xy + wz;
    m.m20 = xz - wy;
    m.m01 = xy - wz;
    m.m11 = 1.0f - (xx + zz);
    m.m21 = yz + wx;
    m.m02 = xz + wy;
    m.m12 = yz - wx;
    m.m22 = 1.0f - (xx + yy);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 m;
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // fov is the full vertical angle in degrees, so dividing by 360 converts to radians and halves
    // it at once. 90 degrees gives f = 1.
    double f = 1.0 / std::tan(fov * 3.14159265358979323846 / 360.0);
    double depth = static_cast<double>(zNear) - zFar;
    Matrix4x4 m;
    m.m00 = static_cast<float>(f / aspect);
    m.m11 = static_cast<float>(f);
    // Together with m23 this maps z = -zNear to -1 and z = -zFar to 1 after the divide by w. zNear
    // and zFar must differ.
    m.m22 = static_cast<float>((static_cast<double>(zFar) + zNear) / depth);
    m.m23 = static_cast<float>(2.0 * zFar * zNear / depth);
    // Makes w equal to -z, so the view looks down the negative z axis; m33 has to stay 0 for this.
    m.m32 = -1.0f;
    return m;
}

// Maps the box to [-1, 1] on each axis, with z = -zNear going to -1. For left 0 and right 10, m00
// is 0.2 and m03 is -1, so x = 10 gives 1. w stays 1, and opposite planes must not coincide.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity();
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion in double for accuracy.
    double a[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = this->*kFields[i];
    }
    auto at = [&](int r, int c) { return a[r + c * 4]; };
    double inv[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Minor without row c and column r gives the (r, c) entry of the adjugate.
            double sub[9];
            // Fills sub row by row, so sub[0] to sub[2] are the top row of the 3x3 minor.
            int k = 0;
            for (int i = 0; i < 4; ++i) {
                if (i == c) {
                    continue;
                }
                for (int j = 0; j < 4; ++j) {
                    if (j == r) {
                        continue;
                    }
                    sub[k++] = at(i, j);
                }
            }
            // Determinant of the 3x3 block, expanded along its top row.
            double minor = sub[0] * (sub[4] * sub[8] - sub[5] * sub[7]) - sub[1] * (sub[3] * sub[8] - sub[5] * sub[6]) +
                           sub[2] * (sub[3] * sub[7] - sub[4] * sub[6]);
            // Cofactor signs alternate like a chessboard, starting with plus at (0, 0).
            inv[r + c * 4] = ((r + c) % 2 == 0 ? 1.0 : -1.0) * minor;
        }
    }
    // Row 0 of the matrix times column 0 of the adjugate is the determinant, so the cofactors
    // already computed are reused.
    double det = a[0] * inv[0] + a[4] * inv[1] + a[8] * inv[2] + a[12] * inv[3];
    // A singular matrix, or one whose determinant is not finite, yields the zero matrix instead of
    // an exception. Callers that need a real inverse have to check for that.
    if (det == 0.0 || !std::isfinite(det)) {
        return zero();
    }
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i) {
        result.*kFields[i] = static_cast<float>(inv[i] / det);
    }
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            t.*kFields[c + r * 4] = this->*kFields[r + c * 4];
        }
    }
    return t;
}

// Expands along row 0, which needs four minors rather than the sixteen that inverse() computes.
float Matrix4x4::determinant() const {
    double a[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = this->*kFields[i];
    }
    auto at = [&](int r, int c) { return a[r + c * 4]; };
    double det = 0.0;
    for (int c = 0; c < 4; ++c) {
        double sub[9];
        int k = 0;
        for (int i = 1; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                if (j != c) {
                    sub[k++] = at(i, j);
                }
            }
        }
        double minor = sub[0] * (sub[4] * sub[8] - sub[5] * sub[7]) - sub[1] * (sub[3] * sub[8] - sub[5] * sub[6]) +
                       sub[2] * (sub[3] * sub[7] - sub[4] * sub[6]);
        det += (c % 2 == 0 ? 1.0 : -1.0) * at(0, c) * minor;
    }
    return static_cast<float>(det);
}

// Compares exactly, so a matrix that is off by rounding, such as a product with its own inverse,
// may return false.
bool Matrix4x4::isIdentity() const {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (this->*kFields[r + c * 4] != (r == c ? 1.0f : 0.0f)) {
                return false;
            }
        }
    }
    return true;
}

// Takes the column lengths as the scale, which are the exact axis scales only when the matrix has
// no shear.
Vector3 Matrix4x4::lossyScale() const {
    Vector3 c0(m00, m10, m20), c1(m01, m11, m21), c2(m02, m12, m22);
    float sx = c0.magnitude();
    double det3 = static_cast<double>(Vector3::Dot(Vector3::Cross(c0, c1), c2));
    // A negative determinant means mirroring, but not along which axis, so the sign is put on x. A
    // scale of (1, -2, 3) is reported as (-1, 2, 3).
    if (det3 < 0.0) {
        sx = -sx;
    }
    return {sx, c1.magnitude(), c2.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    Vector3 scale = lossyScale();
    // A collapsed axis has no direction to recover, and dividing by its length would fail.
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) {
        return Quaternion::identity();
    }
    // The y and z columns alone define the rotation, so a mirrored x axis does not affect it.
    Vector3 up = Vector3(m01, m11, m21) / scale.y;
    Vector3 forward = Vector3(m02, m12, m22) / scale.z;
    return Quaternion::LookRotation(forward, up);
}

float Matrix4x4::operator[](int index) const {
    return this->*kFields[CheckedIndex(index)];
}
// Returns a reference into the matrix, so assigning through it changes the field.
float& Matrix4x4::operator[](int index) {
    return this->*kFields[CheckedIndex(index)];
}
float Matrix4x4::operator()(int row, int column) const {
    return this->*kFields[CheckedIndex(row, column)];
}
float& Matrix4x4::operator()(int row, int column) {
    return this->*kFields[CheckedIndex(row, column)];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    // Columns are contiguous in the table: column 2 covers entries 8 to 11.
    int c = CheckedVectorIndex(index) * 4;
    return {this->*kFields[c], this->*kFields[c + 1], this->*kFields[c + 2], this->*kFields[c + 3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
    // Entries of one row lie four apart: row 1 is 1, 5, 9 and 13.
    int r = CheckedVectorIndex(index);
    return {this->*kFields[r], this->*kFields[r + 4], this->*kFields[r + 8], this->*kFields[r + 12]};
}

void Matrix4x4::SetColumn(int index, const Vector4& v) {
    int c = CheckedVectorIndex(index) * 4;
    this->*kFields[c] = v.x;
    this->*kFields[c + 1] = v.y;
    this->*kFields[c + 2] = v.z;
    this->*kFields[c + 3] = v.w;
}

void Matrix4x4::SetRow(int index, const Vector4& v) {
    int r = CheckedVectorIndex(index);
    this->*kFields[r] = v.x;
    this->*kFields[r + 4] = v.y;
    this->*kFields[r + 8] = v.z;
    this->*kFields[r + 12] = v.w;
}

// Treats p as having w = 1 and divides by the resulting w, as projection matrices need. Where w
// becomes 0 the result is infinite or NaN.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    float x = m00 * p.x + m01 * p.y + m02 * p.z + m03;
    float y = m10 * p.x + m11 * p.y + m12 * p.z + m13;
    float z = m20 * p.x + m21 * p.y + m22 * p.z + m23;
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    float inv = 1.0f / w;
    return {x * inv, y * inv, z * inv};
}

// Skips the bottom row and the divide, so it matches MultiplyPoint only when that row is 0, 0, 0,
// 1.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Leaves out the translation column, so directions turn and scale but do not move.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

// (a * b) applied to v equals a applied to (b * v). The result is built in a separate matrix, so
// an operand may also be the target of the assignment.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.*kFields[r + k * 4] * b.*kFields[k + c * 4];
            }
            m.*kFields[r + c * 4] = sum;
        }
    }
    return m;
}

// Returns w as computed, so dividing by it is left to the caller.
Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {
        m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
        m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

// Compares by columns through Vector4's ==, so it is as tolerant as that operator, unlike
// isIdentity().
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    return a.GetColumn(0) == b.GetColumn(0) && a.GetColumn(1) == b.GetColumn(1) && a.GetColumn(2) == b.GetColumn(2) &&
           a.GetColumn(3) == b.GetColumn(3);
}

} // namespace Engine
