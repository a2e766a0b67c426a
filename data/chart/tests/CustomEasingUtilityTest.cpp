/*
 * Pins the results of CustomEasingUtility for its two curve forms, cubic Bezier and sample list,
 * and of the two records that carry them. Each form takes either a progress directly or a time and
 * a duration, which become a clamped progress first. The records keep their curve in CurrentData
 * and hand the progress back unchanged while it is absent. Exact comparisons depend on the order
 * of float operations, while most Bezier checks allow a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/chart/CustomEasingDataBezier.h"
#include "data/chart/CustomEasingDataMathExp.h"
#include "data/chart/CustomEasingUtility.h"

using ORVANE::Data::CustomEasingDataBezier;
using ORVANE::Data::CustomEasingDataMathExp;
using ORVANE::Utils::CustomEasingUtility;
using Bezier = CustomEasingUtility::BezierData;

TEST(CustomEasingUtilityTest, LinearBezierIsTheIdentity) {
    const Bezier linear = CustomEasingUtility::Linear();
    for (float x : {0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 1.0f}) {
        EXPECT_NEAR(CustomEasingUtility::Evaluate(linear, x), x, 1e-6) << x;
    }
}

TEST(CustomEasingUtilityTest, BezierCurvesGiveTheirKnownValues) {
    struct Case {
        float x1, y1, x2, y2, x, y;
    };
    // Each row holds two control points, then the input x and the expected y. The values are
    // rounded to four decimals, hence the tolerance of 1e-4 below. The last curve is symmetric
    // about its middle, so x 0.5 gives y 0.5.
    const Case cases[] = {
        {0.25f, 0.1f, 0.25f, 1, 0.5f, 0.8024f},
        {0.25f, 0.1f, 0.25f, 1, 0.25f, 0.4085f},
        {0.42f, 0, 0.58f, 1, 0.25f, 0.1292f},
        {0.42f, 0, 0.58f, 1, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        const Bezier curve(c.x1, c.y1, c.x2, c.y2);
        EXPECT_NEAR(CustomEasingUtility::Evaluate(curve, c.x), c.y, 1e-4) << c.x1 << " " << c.x;
    }
}

TEST(CustomEasingUtilityTest, ControlPointXIsClampedAndYIsFree) {
    // Only x is limited to 0..1: 1.5 becomes 1 and -1 becomes 0, while y keeps 2 and -3, so a
    // curve may overshoot. With both x values in that range x(t) never runs backwards, and each x
    // belongs to a single t.
    const Bezier curve(1.5f, 2, -1, -3);
    EXPECT_EQ(curve.valuePreview, (std::array<float, 4>{1, 2, 0, -3}));
    EXPECT_EQ(curve._mSampleValues[0], 0);
    EXPECT_NEAR(curve._mSampleValues[10], 1, 1e-6);
    // The sample table is x(t) at t = 0, 0.1, ..., 1.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(curve._mSampleValues[static_cast<std::size_t>(i)], curve.CalcBezierX(static_cast<float>(i) * 0.1f));
    }
}

TEST(CustomEasingUtilityTest, BezierTimeFormClampsAndGuardsTheDuration) {
    const Bezier curve(0.42f, 0, 0.58f, 1);
    // A duration of 0 or less gives 0 instead of being divided by. Otherwise time 1 of 2 is
    // progress 0.5, and times beyond either end stop at 0 or 1.
    EXPECT_EQ(CustomEasingUtility::Evaluate(curve, 1, 0), 0);
    EXPECT_EQ(CustomEasingUtility::Evaluate(curve, 1, -2), 0);
    EXPECT_NEAR(CustomEasingUtility::Evaluate(curve, 1, 2), 0.5f, 1e-4);
    EXPECT_NEAR(CustomEasingUtility::Evaluate(curve, 5, 2), 1, 1e-5);
    EXPECT_NEAR(CustomEasingUtility::Evaluate(curve, -5, 2), 0, 1e-5);
    (void)CustomEasingUtility::Evaluate(curve, NAN);
    (void)CustomEasingUtility::Evaluate(curve, NAN, 1);
}

TEST(CustomEasingUtilityTest, SampledCurveScalesByTheSampleCount) {
    // The position is progress times the sample count, not the count minus one. With two samples,
    // 0.25 lands at 0.5, halfway between them, and 0.5 already reaches the last sample, which then
    // holds.
    const std::vector<float> two{0, 1};
    EXPECT_EQ(CustomEasingUtility::Evaluate(two, 0.25f), 0.5f);
    EXPECT_EQ(CustomEasingUtility::Evaluate(two, 0.5f), 1);
    EXPECT_EQ(CustomEasingUtility::Evaluate(two, 0.75f), 1);
    EXPECT_EQ(CustomEasingUtility::Evaluate(two, -1), 0);
    EXPECT_EQ(CustomEasingUtility::Evaluate(two, 2), 1);
    const std::vector<float> four{0.2f, 0.4f, 0.8f, 1};
    EXPECT_FLOAT_EQ(CustomEasingUtility::Evaluate(four, 0.375f), 0.6f); // p 1.5 between samples 1 and 2
    // One sample or none leaves nothing to interpolate, so the input comes back and the 7 is
    // ignored.
    const std::vector<float> one{7};
    EXPECT_EQ(CustomEasingUtility::Evaluate(one, 0.3f), 0.3f);
    EXPECT_EQ(CustomEasingUtility::Evaluate(std::vector<float>{}, 0.3f), 0.3f);
    EXPECT_TRUE(std::isnan(CustomEasingUtility::Evaluate(four, NAN)));
}

TEST(CustomEasingUtilityTest, SampledTimeFormClampsProgress) {
    const std::vector<float> two{0, 1};
    EXPECT_EQ(CustomEasingUtility::Evaluate(two, 1, 0), 0);
    EXPECT_EQ(CustomEasingUtility::Evaluate(two, 1, 4), 0.5f);
    EXPECT_EQ(CustomEasingUtility::Evaluate(two, 9, 4), 1);
    EXPECT_EQ(CustomEasingUtility::Evaluate(two, -9, 4), 0);
}

TEST(CustomEasingUtilityTest, CurveRecordsWithoutDataAreTheIdentity) {
    const CustomEasingDataBezier bezier;
    EXPECT_EQ(bezier.Evaluate(0.3f), 0.3f);
    EXPECT_EQ(bezier.Evaluate(0.3f, 0.6f), 0.5f);
    EXPECT_EQ(bezier.Evaluate(0.3f, -1), 0);
    const CustomEasingDataMathExp sampled;
    EXPECT_EQ(sampled.Evaluate(0.3f), 0.3f);
    EXPECT_EQ(sampled.Evaluate(0.3f, 0.6f), 0.5f);
    EXPECT_EQ(sampled.Evaluate(0.3f, -1), 0);
}

TEST(CustomEasingUtilityTest, CurveRecordsEvaluateTheirData) {
    CustomEasingDataBezier bezier;
    bezier.CurrentData.emplace(0.42f, 0, 0.58f, 1);
    EXPECT_NEAR(bezier.Evaluate(0.25f), 0.1292f, 1e-4);
    EXPECT_NEAR(bezier.Evaluate(1, 4), 0.1292f, 1e-4);
    EXPECT_EQ(bezier.Evaluate(1, -1), 0);
    EXPECT_EQ(bezier.Evaluate(1, 0), 0);
    CustomEasingDataMathExp sampled;
    sampled.CurrentData = std::vector<float>{0.2f, 0.6f};
    EXPECT_EQ(sampled.Evaluate(0), 0.2f);
    // Progress 0.25 over two samples is position 0.5: 0.2 + 0.5 x 0.4 = 0.4.
    EXPECT_FLOAT_EQ(sampled.Evaluate(1, 4), 0.4f);
    EXPECT_FLOAT_EQ(sampled.Evaluate(2, 4), 0.6f);
    // An empty sample list is present data: the duration guard applies.
    sampled.CurrentData = std::vector<float>{};
    EXPECT_EQ(sampled.Evaluate(1, 0), 0);
}
