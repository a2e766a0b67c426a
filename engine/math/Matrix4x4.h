#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

// A 4x4 transformation matrix stored column by column; mRC is row R, column C. Points are column vectors
// (M * p), so TRS applies scale, then rotation, then translation.
struct Matrix4x4 {
    float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
    float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
    float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

    constexpr Matrix4x4() = default;
    // Builds the matrix from its four columns.
    Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3);

    static constexpr Matrix4x4 zero() { return {}; }
    static Matrix4x4 identity();
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& vector);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& vector);
    // OpenGL-style projection: camera looks down -z, clip z in [-w, w].
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }

    // The inverse; the zero matrix when the matrix is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;
    // Scale of the basis columns; negative x when the matrix mirrors.
    Vector3 lossyScale() const;
    // The rotation part, with the scale removed.
    Quaternion rotation() const;

    // Index is row + column * 4. Throws IndexOutOfRangeException outside [0, 15].
    float operator[](int index) const;
    float& operator[](int index);
    float operator()(int row, int column) const;
    float& operator()(int row, int column);

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);

    // Transforms a point with the projective divide by w.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Transforms a point by the affine part only (no divide), for TRS matrices.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Transforms a direction (no translation).
    Vector3 MultiplyVector(const Vector3& vector) const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& m, const Vector4& v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

} // namespace Engine
