/*
 * Checks two slider wrappers that turn a slider's 0 to 1 position into a setting's value and its
 * text. SliderExtended maps the position onto a range by mode and can step with a left and a right
 * button; SliderParamB chooses one of a row of marks and labels it from a table. Static functions
 * are tested with plain numbers, the rest in small scenes where the component gets its fields
 * before it wakes and UIDriver does the clicking. The second fixture extends the first to reuse
 * its lookup and driver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/RectTransform.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "ui/components/SliderExtended.h"
#include "ui/components/SliderParamB.h"

using namespace ORVANE::GameUI::Global::Components;
using Engine::GameObject;
using Engine::Vector2;
using Engine::UI::UINode;
using Mode = SliderExtended::SliderMode;
using ParamMode = SliderParamB::SliderParamMode;

namespace {

// Adds T to the object with its fields set by `setup` before it wakes, as scene values are.
template <class T> T* AddSetUp(GameObject* object, const std::function<void(T&)>& setup) {
    // On an inactive object the new component does not wake at once. Its wake code runs at
    // SetActive(true), after setup has filled in target, mode and range; on an active object it
    // would start with unset fields.
    object->SetActive(false);
    T* component = object->AddComponent<T>();
    setup(*component);
    object->SetActive(true);
    return component;
}

class SlidersTest : public Engine::Testing::EngineFixture {
protected:
    template <class T> T* Get(const std::string& path) {
        GameObject* object = Engine::Testing::UIDriver::Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    // A value slider with a number display and step buttons.
    SliderExtended* MakeExtended(Mode mode, Vector2 range, Vector2 steps = {}) {
        // Filled in by the scene builder through a reference, so it is valid only because
        // LoadScene runs the builder before it returns. The scene owns the component.
        SliderExtended* made = nullptr;
        LoadScene("Sliders", [&] {
            UINode::Canvas("Canvas")
                .Add(UINode::Empty("Setting")
                         .Size({900, 96})
                         .Add(UINode::Slider("Slider"))
                         .Add(UINode::Label("Number", "").Position({400, 0}))
                         .Add(UINode::Button("Left", "-").Position({-400, 0}))
                         .Add(UINode::Button("Right", "+").Position({520, 0}))
                         .Configure([&](GameObject* object) {
                             made = AddSetUp<SliderExtended>(object, [&](SliderExtended& s) {
                                 // Looked up by full path, which works only if Configure runs once
                                 // the children exist and hang below Canvas.
                                 s.target = Get<Engine::UI::Slider>("Canvas/Setting/Slider");
                                 s.numberText = Get<Engine::UI::Text>("Canvas/Setting/Number");
                                 s.leftButton = Get<Engine::UI::Button>("Canvas/Setting/Left");
                                 s.rightButton = Get<Engine::UI::Button>("Canvas/Setting/Right");
                                 s.sliderMode = mode;
                                 s.valueRange = range;
                                 s.usingButtons = true;
                                 // x is the left button's step and y the right one's, sign
                                 // included: {-0.1, 0.1} makes left go down.
                                 s.addValue = steps;
                             });
                         }))
                .Build(nullptr);
        });
        return made;
    }

    Engine::Testing::UIDriver ui{host};
};

} // namespace

TEST_F(SlidersTest, DisplayTextsRoundHalvesToEven) {
    struct Case {
        Mode mode;
        float value;
        const char* text;
    };
    // The halves here are exact binary fractions: 0.125 is 12.5 percent and goes to the even 12,
    // 0.375 is 37.5 and goes to 38. In Offset mode the plus sign depends on the value before
    // rounding, so -0.4 shows 0ms but 0 shows +0ms. The NoteSpeed rows fit 10 x (value - 1) + 1:
    // 1.125 gives 2.25, shown as 2.2X, and a whole result drops its decimals.
    const Case cases[] = {
        {Mode::Percent, 0.5f, "50%"},
        {Mode::Percent, 0.125f, "12%"},
        {Mode::Percent, 0.375f, "38%"},
        {Mode::Int, 2.5f, "2"},
        {Mode::Int, 3.5f, "4"},
        {Mode::Int, 3.0f, "3"},
        {Mode::TwoPoints, 1.5f, "1.50"},
        {Mode::Offset, -0.4f, "0ms"},
        {Mode::Offset, 0.0f, "+0ms"},
        {Mode::Offset, 12.5f, "+12ms"},
        {Mode::Offset, 13.5f, "+14ms"},
        {Mode::Offset, -12.5f, "-12ms"},
        {Mode::DSP, 256.0f, "256X"},
        {Mode::NoteSpeed, 1.25f, "3.5X"},
        {Mode::NoteSpeed, 1.125f, "2.2X"},
        {Mode::NoteSpeed, 1.375f, "4.8X"},
        {Mode::NoteSpeed, 1.0f, "1X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SliderExtended::FormatValue(c.mode, c.value), c.text);
    }
}

TEST_F(SlidersTest, ValuesAtPositionsByMode) {
    EXPECT_FLOAT_EQ(SliderExtended::ValueAt(Mode::Percent, {0, 1}, 0.5f), 0.5f);
    // The value itself is rounded to whole percents, not just its text: 12.5 goes to the even 12,
    // so 0.12.
    EXPECT_FLOAT_EQ(SliderExtended::ValueAt(Mode::Percent, {0, 1}, 0.125f), 0.12f);
    EXPECT_FLOAT_EQ(SliderExtended::ValueAt(Mode::Int, {0, 10}, 0.25f), 2.0f);
    EXPECT_FLOAT_EQ(SliderExtended::ValueAt(Mode::Offset, {-100, 100}, 0.25f), -50.0f);
    // The DSP range holds exponents: position 0 gives exponent 1, and 32 x 2 = 64.
    EXPECT_FLOAT_EQ(SliderExtended::ValueAt(Mode::DSP, {1, 7}, 0.0f), 64.0f);
    // An equal range reads its one value, at position 0.
    EXPECT_FLOAT_EQ(SliderExtended::ValueAt(Mode::Offset, {3, 3}, 0.7f), 3.0f);
    EXPECT_EQ(SliderExtended::PositionOf(Mode::Offset, {3, 3}, 3.0f), 0.0f);
    // Zero, a negative, infinity and NaN have no finite logarithm, yet all must end at position 0.
    // EXPECT_EQ would also catch a NaN result, since NaN equals nothing.
    for (float bad : {0.0f, -64.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        EXPECT_EQ(SliderExtended::PositionOf(Mode::DSP, {1, 7}, bad), 0.0f);
    }
    EXPECT_EQ(SliderExtended::PositionOf(Mode::Percent, {0, 1}, std::nanf("")), 0.0f);
}

TEST_F(SlidersTest, DspValuesRoundTripForEveryExponent) {
    for (Vector2 range : {Vector2(1, 7), Vector2(0, 7), Vector2(1, 6)}) {
        SliderExtended* slider = MakeExtended(Mode::DSP, range);
        for (int n = static_cast<int>(range.x); n <= static_cast<int>(range.y); ++n) {
            const float value = 32.0f * std::exp2(static_cast<float>(n));
            // In the range 1 to 7, 256 is exponent 3 and lies at (3 - 1) / 6, a third that a float
            // cannot hold exactly. Reading back must still give exactly 256, so the exponent has
            // to be brought back to a whole number on the way.
            slider->SetCurrentValue(value);
            EXPECT_EQ(slider->CurrentValue(), value) << "exponent " << n;
            EXPECT_EQ(slider->numberText->text(), std::to_string(static_cast<int>(value)) + "X");
        }
    }
}

TEST_F(SlidersTest, TheDisplayFollowsWritesAndStepsStopAtTheEnds) {
    SliderExtended* slider = MakeExtended(Mode::Percent, {0, 1}, {-0.1f, 0.1f});
    EXPECT_EQ(slider->numberText->text(), "0%");
    std::vector<float> heard;
    slider->AddSlideListener([&heard](float v) { heard.push_back(v); });
    slider->SetCurrentValue(0.5f);
    EXPECT_FLOAT_EQ(slider->CurrentValue(), 0.5f);
    EXPECT_EQ(slider->numberText->text(), "50%");
    EXPECT_EQ(heard.size(), 1u);
    slider->SetCurrentValue(0.95f);
    // 0.95 + 0.1 would pass the end of the range and is held at 1; the second click has no room
    // left and changes nothing.
    ASSERT_TRUE(ui.Click("Canvas/Setting/Right"));
    EXPECT_FLOAT_EQ(slider->CurrentValue(), 1.0f);
    ASSERT_TRUE(ui.Click("Canvas/Setting/Right"));
    EXPECT_FLOAT_EQ(slider->CurrentValue(), 1.0f);
    EXPECT_EQ(slider->numberText->text(), "100%");
    int lefts = 0;
    // Runs in addition to the step: one click raises lefts and also takes the value from 1 to 0.9.
    slider->AddLeftListener([&lefts] { ++lefts; });
    ASSERT_TRUE(ui.Click("Canvas/Setting/Left"));
    EXPECT_EQ(lefts, 1);
    EXPECT_EQ(slider->numberText->text(), "90%");
    // Clearing the slide listeners takes the display's own refresh too.
    slider->ClearSlideListener();
    slider->SetCurrentValue(0.2f);
    EXPECT_EQ(slider->numberText->text(), "90%");
}

namespace {

class SliderParamBTest : public SlidersTest {
protected:
    // A row of `marks` marks on a slider; with `covered`, a popup's cover lies over the whole page.
    SliderParamB* MakeParam(ParamMode mode, int marks, bool covered = false) {
        SliderParamB* made = nullptr;
        LoadScene("Params", [&] {
            UINode row = UINode::Empty("Param")
                             .Size({1200, 96})
                             .Add(UINode::Slider("Slider"))
                             .Add(UINode::Label("Number", "").Position({0, 120}));
            for (int i = 0; i < marks; ++i) {
                row.Add(UINode::Image("Mark" + std::to_string(i), {.raycastTarget = true}).Size({96, 96}));
            }
            UINode canvas = UINode::Canvas("Canvas");
            canvas.Add(row.Configure([&](GameObject* object) {
                made = AddSetUp<SliderParamB>(object, [&](SliderParamB& s) {
                    s.target = Get<Engine::UI::Slider>("Canvas/Param/Slider");
                    s.numberText = Get<Engine::UI::Text>("Canvas/Param/Number");
                    s.sliderMode = mode;
                    s.paramDistance = {-500, 500};
                    // The order matters: a mark's place in paramsList is the value it chooses, so
                    // Mark3 gives 3.
                    for (int i = 0; i < marks; ++i) {
                        s.paramsList.push_back(Engine::Testing::UIDriver::Find("Canvas/Param/Mark" + std::to_string(i))
                                                   ->GetComponent<Engine::RectTransform>());
                    }
                });
            }));
            // Added after the row, so it lies over the marks and gets the click first.
            if (covered) {
                canvas.Add(
                    UINode::Image("Cover", {.raycastTarget = true}).Stretch().Color(Engine::Color(0, 0, 0, 0.5f)));
            }
            canvas.Build(nullptr);
        });
        return made;
    }
};

} // namespace

TEST_F(SliderParamBTest, MarksAreSpacedAndLabelledByTheirTable) {
    SliderParamB* param = MakeParam(ParamMode::FrameRate, 5);
    for (int i = 0; i < 5; ++i) {
        // The distance from -500 to 500 is divided by the marks less one: 1000 / 4 = 250.
        EXPECT_FLOAT_EQ(param->paramsList[static_cast<size_t>(i)]->anchoredPosition().x, -500.0f + 250.0f * i);
    }
    const std::vector<std::string> frameRates = {"30 FPS",  "60 FPS", "90 FPS", "120 FPS",
                                                 "144 FPS", "∞ FPS",  "***",    "***"};
    const std::vector<std::string> buffers = {"64", "128", "256", "512", "1024", "2048", "4096", "***"};
    for (unsigned int i = 0; i < frameRates.size(); ++i) {
        // Indices past the end of a table give *** instead of reading beyond it: frame rates have
        // 6 entries, buffer sizes 7.
        EXPECT_EQ(SliderParamB::Label(ParamMode::FrameRate, i), frameRates[i]);
        EXPECT_EQ(SliderParamB::Label(ParamMode::DspBuffer, i), buffers[i]);
    }
    param->SetCurrentValue(2);
    EXPECT_EQ(param->CurrentValue(), 2u);
    EXPECT_FLOAT_EQ(param->target->normalizedValue(), 0.5f);
    EXPECT_EQ(param->numberText->text(), "90 FPS");
}

TEST_F(SliderParamBTest, OneMarkSitsAtZeroAndNoMarksDoNothing) {
    SliderParamB* one = MakeParam(ParamMode::DspBuffer, 1);
    // With one mark, the marks less one are 0 and cannot divide, so the position is 0. The label
    // follows the value and not the number of marks: 6 gives 4096.
    one->SetCurrentValue(6);
    EXPECT_EQ(one->target->normalizedValue(), 0.0f);
    EXPECT_EQ(one->numberText->text(), "4096");
    SliderParamB* none = MakeParam(ParamMode::DspBuffer, 0);
    // Without marks the write is dropped, so the value stays 0 and the text empty.
    none->SetCurrentValue(3);
    EXPECT_EQ(none->CurrentValue(), 0u);
    EXPECT_EQ(none->numberText->text(), "");
}

TEST_F(SliderParamBTest, ATouchOnAMarkChoosesItUnlessACoverLiesOverThePage) {
    SliderParamB* param = MakeParam(ParamMode::FrameRate, 4);
    ui.Click("Canvas/Param/Mark3");
    EXPECT_EQ(param->CurrentValue(), 3u);
    EXPECT_EQ(param->numberText->text(), "120 FPS");

    SliderParamB* covered = MakeParam(ParamMode::FrameRate, 4, true);
    // Starting from 1 tells a blocked click apart from both the initial 0 and the 3 of the mark
    // under the cover.
    covered->SetCurrentValue(1);
    const auto click = ui.Click("Canvas/Param/Mark3");
    EXPECT_FALSE(click.reached);
    EXPECT_EQ(click.hit, "Canvas/Cover");
    EXPECT_EQ(covered->CurrentValue(), 1u);
    EXPECT_EQ(covered->numberText->text(), "60 FPS");
}
