/*
 * Builds rotations from angles, axes and directions, blends them and converts them back to Euler
 * angles. Euler and eulerAngles share one order (y * x * z), so a change to one needs the same
 * change in the other. LookRotation builds three perpendicular axes and hands them to
 * FromRotationMatrix, or falls back to AngleAxis when up gives no usable side axis. Slerp and Lerp
 * clamp t and pass on to their unclamped versions, which finish in Normalize. Much of the
 * trigonometry runs in double and is narrowed to float at the end.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Degrees wrapped into [0, 360).
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 below.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    auto result = static_cast<float>(wrapped);
    // A tiny negative such as -1e-9 wraps to just under 360 and rounds up to 360.0f as a float;
    // returning 0 keeps the upper bound exclusive.
    return result >= 360.0f ? 0.0f : result;
}

// Quaternion of an orthonormal rotation matrix given by its rows.
Quaternion FromRotationMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                              double m21, double m22) {
    // The trace equals 4w² - 1, so a positive trace means w is large enough to divide by.
    // Otherwise the largest diagonal element picks x, y or z as the divisor. In each branch s is
    // four times the chosen component: a quarter turn about z has trace 1, s = 2.828, and w = z =
    // 0.707.
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        // A half turn about x has diagonal (1, -1, -1), so s = 4, x = 1 and w = 0; dividing by w
        // would fail here.
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw))
        .normalized();
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Quaternions hold half angles: Euler(0, 90, 0) gives (0, 0.707, 0, 0.707).
    double hx = x * kDeg2Rad * 0.5;
    double hy = y * kDeg2Rad * 0.5;
    double hz = z * kDeg2Rad * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz written out.
    double qw = cy * cx * cz + sy * sx * sz;
    double qx = cy * sx * cz + sy * cx * sz;
    double qy = sy * cx * cz - cy * sx * sz;
    double qz = cy * cx * sz - sy * sx * cz;
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    double len = std::sqrt(static_cast<double>(axis.x) * axis.x + static_cast<double>(axis.y) * axis.y +
                           static_cast<double>(axis.z) * axis.z);
    if (len < 1e-12) {
        return identity();
    }
    double half = angle * kDeg2Rad * 0.5;
    // Dividing by the length normalises the axis in the same step: 90 degrees about (0, 0, 2)
    // gives s = 0.354 and z = 0.707.
    double s = std::sin(half) / len;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) {
        return identity();
    }
    Vector3 r = Vector3::Cross(upwards, f);
    // The cross product also vanishes for a zero upwards, which takes this same path.
    if (r.sqrMagnitude() < 1e-12f) {
        // Up is parallel to forward: take the shortest arc from the z axis.
        Vector3 axis = Vector3::Cross(Vector3::forward(), f);
        // Here forward lies on the z axis, so the cross product gives no axis. +z needs no turn;
        // -z takes a half turn about y.
        if (axis.sqrMagnitude() < 1e-12f) {
            return f.z > 0.0f ? identity() : AngleAxis(180.0f, Vector3::up());
        }
        return AngleAxis(Vector3::Angle(Vector3::forward(), f), axis);
    }
    r.Normalize();
    // Already of unit length, because f and r are perpendicular unit vectors.
    Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are right, up and forward.
    return FromRotationMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float sqr = Dot(q, q);
    if (sqr == 0.0f) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    // Dividing the conjugate by the squared length also inverts quaternions that aren't of unit
    // length: (0, 0, 0, 2) gives w = 0.5.
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    double dot = Dot(a, b);
    Quaternion end = b;
    // q and -q are the same rotation, so flipping b when the dot is negative makes the blend take
    // the shorter arc.
    if (dot < 0.0) {
        dot = -dot;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    double wa, wb;
    // sinTheta nears zero for almost equal rotations, so linear weights replace the division; the
    // final normalisation restores unit length.
    if (dot > 0.9995) {
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(std::min(dot, 1.0));
        double sinTheta = std::sin(theta);
        // Halfway from identity to 90 degrees about z, theta is 45 degrees and both weights are
        // 0.541, giving z = 0.383 and w = 0.924, a 45 degree turn.
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    Quaternion q(static_cast<float>(wa * a.x + wb * end.x), static_cast<float>(wa * a.y + wb * end.y),
                 static_cast<float>(wa * a.z + wb * end.z), static_cast<float>(wa * a.w + wb * end.w));
    return q.normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // The sign flips b's contribution for the shorter arc, as in SlerpUnclamped, but the turn
    // doesn't advance at constant speed in t.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float u = 1.0f - t;
    Quaternion q(u * a.x + sign * t * b.x, u * a.y + sign * t * b.y, u * a.z + sign * t * b.z,
                 u * a.w + sign * t * b.w);
    return q.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as one rotation, and the cap stops rounding above 1 from
    // making acos return NaN.
    float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    // == has a tolerance, so unit quaternions less than about 0.16 degrees apart report exactly 0.
    return a == b ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    // A near-zero quaternion has no direction to keep, so it becomes identity instead of being
    // divided by its length.
    if (mag < Mathf::Epsilon) {
        return identity();
    }
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    double norm = qx * qx + qy * qy + qz * qz + qw * qw;
    if (norm == 0.0) {
        return Vector3::zero();
    }
    // Dividing by the squared length lets the matrix terms hold for quaternions that aren't
    // normalised.
    double s = 2.0 / norm;
    // Rotation matrix elements needed for R = Ry * Rx * Rz.
    double m00 = 1.0 - s * (qy * qy + qz * qz);
    double m02 = s * (qx * qz + qw * qy);
    double m10 = s * (qx * qy + qw * qz);
    double m11 = 1.0 - s * (qx * qx + qz * qz);
    double m12 = s * (qy * qz - qw * qx);
    double m20 = s * (qx * qz - qw * qy);
    double m22 = 1.0 - s * (qx * qx + qy * qy);

    // This is the absolute cosine of x, so x comes out within [-90, 90] before wrapping.
    // Euler(100, 0, 0) therefore reads back as (80, 180, 180), the same rotation in other angles.
    double cosX = std::sqrt(m02 * m02 + m22 * m22);
    double ex = std::atan2(-m12, cosX);
    double ey, ez;
    // Near x = ±90 the four elements used here all approach zero, and atan2 would return noise.
    if (cosX > 1e-6) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; put it all in y.
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

} // namespace Engine
