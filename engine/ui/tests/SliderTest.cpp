/*
 * Sets a slider from code and by pointer, and checks its value, the parts that follow it and the
 * change callback. SetUp builds a slider with a maximum of 10 that starts at 5; the callback
 * appends to `values`, which shows which changes were reported.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Engine::UI {
namespace {

using Testing::UITest;

class SliderTest : public UITest {
protected:
    void SetUp() override {
        Show(UINode::Canvas("Canvas").Add(
            UINode::Slider(
                "Volume",
                {.maxValue = 10, .value = 5, .onValueChanged = [this](float value) { values.push_back(value); }})
                .Size({648, 96})));
        slider = Get<Slider>("Canvas/Volume");
    }
    Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, ValuesAreClampedRoundedAndReported) {
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    slider->SetValue(12.0f);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    slider->SetValue(10.0f);
    // One report for two calls: 12 is clamped to 10, and setting 10 again changes nothing.
    EXPECT_EQ(values, std::vector<float>{10.0f});
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    slider->SetValueWithoutNotify(7.0f);
    // The silent change to 7 is not reported, so the last entry is still the 3 rounded from 3.4.
    EXPECT_EQ(values.back(), 3.0f);
    // The fill follows the value.
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.7f);
    EXPECT_FLOAT_EQ(slider->handleRect()->anchorMin().x, 0.7f);
}

TEST_F(SliderTest, PressingAndDraggingAlongTheTrackSetsTheValue) {
    // The handle area is inset 24 units each side: 600 units for the whole range.
    Vector2 centre = ui.ScreenCenter("Canvas/Volume");
    // 150 left of the centre is 150 of the 600 units, a quarter of 10.
    ui.ClickAt(centre + Vector2(-150, 0));
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
    // From 150 the drag ends at 450 of 600, which is 7.5.
    ui.DragAt(centre + Vector2(-150, 0), {300, 0}, 5);
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    ui.DragAt(centre, {2000, 0}, 5);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    slider->SetInteractable(false);
    // A press at the centre would give 5; the value stays at 10 because the slider is not
    // interactable.
    ui.ClickAt(centre);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
}

} // namespace
} // namespace Engine::UI
