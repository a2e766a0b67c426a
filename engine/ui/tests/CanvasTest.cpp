/*
 * Checks how the screen size becomes a canvas scale factor and where anchored children then land
 * in screen pixels. The first two tests build a scene and compare ScreenRect with edges worked out
 * from the screen size and scale. The last one asks a CanvasScaler directly, passing the screen
 * size as arguments. A resize after the scene is shown needs a Step before positions follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UITestScene.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine::UI {
namespace {

using Testing::UITest;

class CanvasTest : public UITest {};

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

// The height stays at 1080, so only the width ratio changes: 1, 0.75 and 1.3125, which give scales
// of 1, about 0.866 and about 1.146.
constexpr ScreenCase kScreens[] = {{"16:9", 1920, 1080}, {"4:3", 1440, 1080}, {"21:9", 2520, 1080}};

TEST_F(CanvasTest, AnchorsAndPivotsFollowTheScreenAtEveryAspect) {
    for (const ScreenCase& screen : kScreens) {
        // Names the aspect in the message of a check that fails inside this loop pass.
        SCOPED_TRACE(screen.name);
        Screen::SetSize(screen.width, screen.height);
        Show(UINode::Canvas("Canvas").Add(
            UINode::Image("TopRight").Anchors({1, 1}).Pivot({1, 1}).Position({-72, -72}).Size({300, 100}),
            UINode::Image("BottomLeft").Anchors({0, 0}).Pivot({0, 0}).Position({72, 72}).Size({200, 50}),
            UINode::Image("Centre").Anchors({0.5f, 0.5f}).Pivot({0.5f, 0.5f}).Size({400, 200}),
            UINode::Image("Strip").Top(120, 24).Pivot({0.5f, 1})));
        float w = static_cast<float>(screen.width);
        float h = static_cast<float>(screen.height);
        // Matching halfway between width and height: the geometric mean of the two ratios.
        float scale = std::sqrt(w / 1920.0f * h / 1080.0f);
        EXPECT_NEAR(Get<Canvas>("Canvas")->scaleFactor(), scale, 1e-4f);

        auto screenRect = [&](const char* path) {
            return RectTransformUtility::ScreenRect(dynamic_cast<RectTransform*>(Find(path)->transform()));
        };
        Rect topRight = screenRect("Canvas/TopRight");
        // Offsets are in reference units and shrink or grow with the scale. At 4:3 the margin of
        // 72 becomes about 62.4 pixels, which puts the right edge near 1377.6.
        EXPECT_NEAR(topRight.xMax(), w - 72 * scale, 0.01f);
        EXPECT_NEAR(topRight.yMax(), h - 72 * scale, 0.01f);
        EXPECT_NEAR(topRight.width, 300 * scale, 0.01f);
        Rect bottomLeft = screenRect("Canvas/BottomLeft");
        EXPECT_NEAR(bottomLeft.xMin(), 72 * scale, 0.01f);
        EXPECT_NEAR(bottomLeft.yMin(), 72 * scale, 0.01f);
        Rect centre = screenRect("Canvas/Centre");
        // Anchors and pivot are all in the middle and no offset is set, so the centre stays put at
        // every scale.
        EXPECT_NEAR(centre.center().x, w / 2, 0.01f);
        EXPECT_NEAR(centre.center().y, h / 2, 0.01f);
        EXPECT_NEAR(centre.height, 200 * scale, 0.01f);
        Rect strip = screenRect("Canvas/Strip");
        // The strip stretches from edge to edge, so its width ignores the scale, while its gap of
        // 24 units from the top does not.
        EXPECT_NEAR(strip.xMin(), 0.0f, 0.01f);
        EXPECT_NEAR(strip.xMax(), w, 0.01f);
        EXPECT_NEAR(strip.yMax(), h - 24 * scale, 0.01f);
        // The local rectangle of a stretched child is the canvas's size in reference units.
        auto* canvasRect = dynamic_cast<RectTransform*>(Find("Canvas")->transform());
        // At 4:3 this is 1440 / 0.866, about 1663 units, which is narrower than the 1920 of the
        // reference.
        EXPECT_NEAR(canvasRect->rect().width, w / scale, 0.01f);
    }
}

TEST_F(CanvasTest, ResizingTheScreenRelaysOutOnTheNextFrame) {
    Show(UINode::Canvas("Canvas").Add(UINode::Image("Corner").Anchors({1, 0}).Pivot({1, 0}).Size({100, 100})));
    auto* corner = dynamic_cast<RectTransform*>(Find("Canvas/Corner")->transform());
    // The fixture's screen starts out 1920 pixels wide. A corner anchored and pivoted at the right
    // edge ends exactly at the screen width, whatever the scale.
    EXPECT_NEAR(RectTransformUtility::ScreenRect(corner).xMax(), 1920.0f, 0.01f);
    Screen::SetSize(2520, 1080);
    Step();
    EXPECT_NEAR(RectTransformUtility::ScreenRect(corner).xMax(), 2520.0f, 0.01f);
}

TEST_F(CanvasTest, ScalerModesPickTheirRatio) {
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float expected;
    };
    // A 2560 x 1080 screen: width ratio 4/3, height ratio 1.
    const Case cases[] = {{CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 4.0f / 3.0f},
                          {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
                          {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(4.0f / 3.0f)},
                          {CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.0f},
                          {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 4.0f / 3.0f}};
    GameObject* object = GameObject::Create("Canvas");
    object->AddComponent<RectTransform>();
    auto* scaler = object->AddComponent<CanvasScaler>();
    // Expand expects the smaller of the two ratios, 1, and Shrink the larger, 4/3. A match of 0.5
    // expects their geometric mean, about 1.155.
    for (const Case& c : cases) {
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler->ComputeScaleFactor(2560, 1080), c.expected, 1e-5f);
    }
    // In this mode the factor is the one that was set, and the screen size passed in plays no
    // part.
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(2560, 1080), 2.0f);
}

} // namespace
} // namespace Engine::UI
