#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "common/utils/EngineUtil.h"
#include "engine/core/Object.h"

using Tolvex::Common::Utils::EngineUtil;

TEST(EngineUtilTest, AssignmentChecksLookAtTheReferenceOnly) {
    EXPECT_TRUE(EngineUtil::IsUnassigned(static_cast<const Engine::Object*>(nullptr)));
    EXPECT_TRUE(EngineUtil::IsUnassigned(Engine::Ref<Engine::Object>()));
    EXPECT_TRUE(EngineUtil::IsUnassigned(std::shared_ptr<Engine::Object>()));

    auto asset = std::make_shared<Engine::Object>("clip");
    Engine::Ref<Engine::Object> ref(asset);
    EXPECT_TRUE(EngineUtil::IsAssigned(asset.get()));
    EXPECT_TRUE(EngineUtil::IsAssigned(ref));
    EXPECT_TRUE(EngineUtil::IsAssigned(asset));

    Engine::Destroy(asset.get());
    EXPECT_FALSE(ref);
    EXPECT_TRUE(EngineUtil::IsAssigned(ref)); // destroyed but still referenced
    EXPECT_FALSE(EngineUtil::IsUnassigned(ref));
    EXPECT_TRUE(EngineUtil::IsAssigned(asset));
}

namespace {

using Engine::Matrix4x4;
using Engine::Ray;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

void ExpectVector(const Vector2& actual, float x, float y) {
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
}

} // namespace

TEST(EngineUtilTest, RectangleHelpersMapBetweenPointsAndNormalisedCoordinates) {
    const Rect r(10, 20, 100, 50);
    ExpectVector(EngineUtil::NormalizedToPointUnclamped(r, {0.5f, 2.0f}), 60, 120);
    ExpectVector(EngineUtil::PointToNormalizedUnclamped(r, {60, 120}), 0.5f, 2.0f);
    EXPECT_EQ(EngineUtil::ToVector(r), Vector4(10, 20, 110, 70));
    EXPECT_EQ(EngineUtil::ScaleBy(r, {2, 0.5f}), Rect(20, 10, 200, 25));
    EXPECT_EQ(EngineUtil::NormalizeTo(r, {10, 10}), Rect(1, 2, 10, 5));
    const Vector2 flat = EngineUtil::PointToNormalizedUnclamped(Rect(0, 0, 0, 1), {1, 0});
    EXPECT_TRUE(std::isinf(flat.x));
}

TEST(EngineUtilTest, VectorHelpersFollowTheirFormulas) {
    ExpectVector(EngineUtil::DotCross({1, 2}, {3, 4}), 11, -2);
    ExpectVector(EngineUtil::ComplexMultiply({1, 2}, {3, 4}), -5, 10);
    EXPECT_FLOAT_EQ(EngineUtil::InvLength({3, 4}), 0.2f);
    EXPECT_EQ(EngineUtil::InvLength({0, 0}), std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(EngineUtil::Angle({0, 1}), 1.57079637f);
    ExpectVector(EngineUtil::LerpUnclamped({0.5f, 2}, {0, 10}, {10, 20}), 5, 30);
    ExpectVector(EngineUtil::InverseLerpUnclamped({5, 30}, {0, 10}, {10, 20}), 0.5f, 2);
}

TEST(EngineUtilTest, RoundToIntRoundsEachAxisUnderTheMode) {
    using Mode = Tolvex::Common::Utils::MathUtil::RoundingMode;
    EXPECT_EQ(EngineUtil::RoundToInt({2.5f, -1.5f}), Engine::Vector2Int(2, -2));
    EXPECT_EQ(EngineUtil::RoundToInt({2.5f, -1.5f}, Mode::Floor), Engine::Vector2Int(2, -2));
    EXPECT_EQ(EngineUtil::RoundToInt({2.1f, -1.9f}, Mode::Ceiling), Engine::Vector2Int(3, -1));
}

TEST(EngineUtilTest, RaysAreTransformedAndCastOntoTheZPlane) {
    const Matrix4x4 shift = Matrix4x4::Translate({1, 2, 3});
    const Ray moved = EngineUtil::MultiplyRay(shift, Ray({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(moved.origin(), Vector3(1, 2, 3));
    EXPECT_EQ(moved.direction(), Vector3(0, 0, 1));

    // Origin (1, 2, 3) along (0, 0, 1): crosses z = 0 at (1, 2) with k = 3.
    const Vector4 hit = EngineUtil::CastRayAlongZAxis(shift, Ray({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(hit, Vector4(1, 2, 1, 3));
    const Vector4 slanted = EngineUtil::CastRayAlongZAxis(Matrix4x4::identity(), Ray({0, 0, -2}, {1, 0, 1}));
    EXPECT_NEAR(slanted.x, 2.0f, 1e-5f);
    EXPECT_NEAR(slanted.y, 0.0f, 1e-5f);

    const Matrix4x4 flatten = Matrix4x4::Scale({1, 1, 0});
    const Vector4 parallel = EngineUtil::CastRayAlongZAxis(flatten, Ray({0, 0, 5}, {0, 1, 1}));
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(parallel.x, inf);
    EXPECT_EQ(parallel.y, inf);
    EXPECT_EQ(parallel.z, 0.0f);
    EXPECT_EQ(parallel.w, 0.0f);
}

TEST(EngineUtilTest, LayerMaskContainsOnlyLayersZeroToThirtyOne) {
    EXPECT_TRUE(EngineUtil::Contains(1, 0));
    EXPECT_FALSE(EngineUtil::Contains(1, 1));
    EXPECT_TRUE(EngineUtil::Contains(-1, 31));
    EXPECT_FALSE(EngineUtil::Contains(-1, -1));
    EXPECT_FALSE(EngineUtil::Contains(-1, 32));
}

TEST(EngineUtilTest, CurveTimesComeFromTheFirstAndLastKeys) {
    EXPECT_EQ(EngineUtil::GetBeginTime(Engine::AnimationCurve()), 0.0f);
    EXPECT_EQ(EngineUtil::GetEndTime(Engine::AnimationCurve()), 0.0f);
    const Engine::AnimationCurve one{Engine::Keyframe(2, 5)};
    EXPECT_EQ(EngineUtil::GetBeginTime(one), 2.0f);
    EXPECT_EQ(EngineUtil::GetEndTime(one), 2.0f);
    const auto line = Engine::AnimationCurve::Linear(1, 0, 4, 1);
    EXPECT_EQ(EngineUtil::GetBeginTime(line), 1.0f);
    EXPECT_EQ(EngineUtil::GetEndTime(line), 4.0f);
}
