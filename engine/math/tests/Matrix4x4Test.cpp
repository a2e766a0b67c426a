/*
 * Checks matrix storage, composition, inversion and projection, largely by pushing known points
 * through them. Vectors are treated as columns, so in a product the rightmost matrix acts first.
 * Points that went through a transform are compared with a tolerance, plain stored elements
 * exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/math/Matrix4x4.h"

namespace Engine {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Matrix4x4Test, StorageIsColumnMajorAndIndexedByRowThenColumn) {
    Matrix4x4 m = Matrix4x4::Translate(Vector3(1, 2, 3));
    EXPECT_EQ(m(0, 3), 1.0f);
    EXPECT_EQ(m(1, 3), 2.0f);
    // Element (0, 3) sits at 0 + 3 * 4 = 12, as columns are stored one after another.
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m.m13, 2.0f);
    EXPECT_TRUE(m.GetColumn(3) == Vector4(1, 2, 3, 1));
    EXPECT_TRUE(m.GetRow(0) == Vector4(1, 0, 0, 1));
    m(2, 1) = 7.0f;
    EXPECT_EQ(m.m21, 7.0f);
    m.SetColumn(0, Vector4(5, 6, 7, 8));
    EXPECT_EQ(m.m30, 8.0f);
    // Row 4 of column 0 would land on flat index 4, which exists, so the row has to be checked by
    // itself.
    EXPECT_THROW(m(4, 0), IndexOutOfRangeException);
    EXPECT_THROW(m[16], IndexOutOfRangeException);
    EXPECT_THROW(m.GetColumn(-1), IndexOutOfRangeException);
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0), Vector3(2, 2, 2));
    // (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved to (12, 0, 0); the
    // direction below skips the move.
    ExpectNear(m.MultiplyPoint3x4(Vector3::forward()), Vector3(12, 0, 0));
    ExpectNear(m.MultiplyVector(Vector3::forward()), Vector3(2, 0, 0));
    Matrix4x4 composed = Matrix4x4::Translate(Vector3(10, 0, 0)) * Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) *
                         Matrix4x4::Scale(Vector3(2, 2, 2));
    EXPECT_TRUE(m == composed);
}

TEST(Matrix4x4Test, InverseUndoesTrs) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, -2, 3), Quaternion::Euler(30, 45, 60), Vector3(2, 0.5f, 3));
    Matrix4x4 inv = m.inverse();
    EXPECT_TRUE(m * inv == Matrix4x4::identity());
    Vector3 p(0.5f, 4, -7);
    ExpectNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    // Rotation and translation leave the determinant alone, so it is the product of the scales: 2
    // * 0.5 * 3 = 3.
    EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);
    // A zero scale cannot be inverted; the zero matrix signals that.
    EXPECT_TRUE(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse() == Matrix4x4::zero());
    EXPECT_TRUE(m.transpose().transpose() == m);
    EXPECT_EQ(m.transpose().m01, m.m10);
}

TEST(Matrix4x4Test, LossyScaleAndRotationComeBackFromTrs) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    Matrix4x4 m = Matrix4x4::TRS(Vector3(4, 5, 6), q, Vector3(2, 3, 4));
    ExpectNear(m.lossyScale(), Vector3(2, 3, 4));
    EXPECT_TRUE(m.rotation() == q);
    ExpectNear(Matrix4x4::TRS(Vector3::zero(), q, Vector3(-2, 3, 4)).lossyScale(), Vector3(-2, 3, 4));
}

TEST(Matrix4x4Test, MultiplyPointDividesByWButMultiplyPoint3x4DoesNot) {
    Matrix4x4 m = Matrix4x4::identity();
    m.m32 = 1.0f; // w = z + 1
    Vector3 p(2, 4, 1);
    // w = 1 + 1 = 2, so each coordinate is halved.
    ExpectNear(m.MultiplyPoint(p), Vector3(1, 2, 0.5f));
    ExpectNear(m.MultiplyPoint3x4(p), p);
    // A TRS matrix keeps w at 1, so the division changes nothing.
    Matrix4x4 trs = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(0, 0, 90), Vector3::one());
    ExpectNear(trs.MultiplyPoint(p), trs.MultiplyPoint3x4(p));
}

TEST(Matrix4x4Test, PerspectiveGivesOpenGlClipCoordinates) {
    Matrix4x4 m = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
    // Half the field of view gives 1 / tan(30 degrees) = 1.732051 for m11; m00 is that divided by
    // the 16:9 aspect.
    EXPECT_NEAR(m.m00, 0.974279f, 1e-5f);
    EXPECT_NEAR(m.m11, 1.732051f, 1e-5f);
    EXPECT_NEAR(m.m22, -1.000600f, 1e-5f);
    EXPECT_NEAR(m.m23, -0.600180f, 1e-5f);
    EXPECT_EQ(m.m32, -1.0f);
    EXPECT_EQ(m.m33, 0.0f);

    // The view looks down -z, so clip w is -z = 10, the divisor behind the MultiplyPoint check
    // below.
    Vector4 clip = m * Vector4(1, 2, -10, 1);
    EXPECT_NEAR(clip.x, 0.974279f, 1e-5f);
    EXPECT_NEAR(clip.y, 3.464102f, 1e-5f);
    EXPECT_NEAR(clip.z, 9.405822f, 1e-4f);
    EXPECT_NEAR(clip.w, 10.0f, 1e-6f);
    ExpectNear(m.MultiplyPoint(Vector3(1, 2, -10)), Vector3(0.0974279f, 0.3464102f, 0.9405822f), 1e-5f);
    // The near and far planes map to -1 and 1.
    EXPECT_NEAR(m.MultiplyPoint(Vector3(0, 0, -0.3f)).z, -1.0f, 1e-4f);
    EXPECT_NEAR(m.MultiplyPoint(Vector3(0, 0, -1000.0f)).z, 1.0f, 1e-4f);
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToTheUnitCube) {
    Matrix4x4 m = Matrix4x4::Ortho(-8, 8, -4.5f, 4.5f, 0.3f, 100);
    ExpectNear(m.MultiplyPoint(Vector3(8, 4.5f, -0.3f)), Vector3(1, 1, -1));
    ExpectNear(m.MultiplyPoint(Vector3(-8, -4.5f, -100)), Vector3(-1, -1, 1));
    // z = -50.15 is midway between the planes at -0.3 and -100 and maps to 0; x = 4 is half of 8.
    ExpectNear(m.MultiplyPoint(Vector3(4, 0, -50.15f)), Vector3(0.5f, 0, 0));
}

} // namespace
} // namespace Engine
