/*
 * Converts between a slider's 0 to 1 position and a value whose rounding and text depend on the
 * mode. The slider's position is the state: CurrentValue derives the value from it through
 * ValueAt, and SetCurrentValue goes back through PositionOf. Awake ties slider changes and button
 * clicks to RefreshDisplay, so the text follows both.
 */
#include "ui/components/SliderExtended.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace ORVANE::GameUI::Global::Components {
namespace {

using Mode = SliderExtended::SliderMode;

float Rnd(float value) {
    return Engine::Mathf::Round(value);
}

int RndInt(float value) {
    return Engine::Mathf::RoundToInt(value);
}

// The exponent of a DSP position. Positions are floats: an exponent that was written whole reads back whole even
// when the position lands a hair below it.
int DspExponent(float a) {
    // With the tolerance 2.99995 counts as 3, where plain truncation would give 2 and halve the
    // value; 2.9 still becomes 2.
    const float whole = std::round(a);
    if (std::abs(a - whole) < 1e-4f) {
        return static_cast<int>(whole);
    }
    return static_cast<int>(std::trunc(a));
}

} // namespace

float SliderExtended::ValueAt(SliderMode mode, Engine::Vector2 range, float position) {
    const float a = range.x + (range.y - range.x) * position;
    switch (mode) {
    case Mode::Percent:
    case Mode::TwoPoints:
    case Mode::NoteSpeed:
        return Rnd(a * 100.0f) / 100.0f;
    case Mode::Int:
        return Rnd(a);
    case Mode::DSP:
        // The range holds exponents here, not values: with a range of 1 to 5, position 0.5 gives
        // exponent 3 and the value 32 x 8 = 256.
        return 32.0f * std::exp2(static_cast<float>(DspExponent(a)));
    case Mode::Offset:
    default:
        return a;
    }
}

float SliderExtended::PositionOf(SliderMode mode, Engine::Vector2 range, float value) {
    float n = value;
    if (mode == Mode::DSP) {
        if (!std::isfinite(value) || value <= 0.0f) {
            return 0.0f;
        }
        // Undoes the DSP case of ValueAt: 256 gives log2(8) = 3, which is position 0.5 in a range
        // of 1 to 5.
        n = std::log2(value / 32.0f);
    }
    const float width = range.y - range.x;
    if (width == 0.0f || !std::isfinite(n)) {
        return 0.0f;
    }
    // A range that runs downwards works too: 3 in a range from 10 to 0 gives -7 / -10 = 0.7.
    return std::clamp((n - range.x) / width, 0.0f, 1.0f);
}

std::string SliderExtended::FormatValue(SliderMode mode, float v) {
    switch (mode) {
    case Mode::Percent:
        return Engine::Format("{0}%", RndInt(v * 100.0f));
    case Mode::Int:
        return Engine::Format("{0}", RndInt(v));
    case Mode::TwoPoints:
        return Engine::Format("{0:F2}", v);
    case Mode::Offset:
        // A negative number brings its own minus, so just the plus is added. The sign is taken
        // before rounding: 0.3 shows as "+0ms" and -0.3 as "0ms".
        return Engine::Format("{0}{1}ms", v >= 0.0f ? "+" : "", RndInt(v));
    case Mode::DSP:
        return Engine::Format("{0:F0}X", v);
    case Mode::NoteSpeed:
        // Shows a rescaled speed to one decimal: 1 stays 1, and 1.25 becomes 2.5 + 1 = 3.5.
        return Engine::Format("{0}X", Rnd(((v - 1.0f) * 10.0f + 1.0f) * 10.0f) / 10.0f);
    default:
        return Engine::Format("{0}", v);
    }
}

float SliderExtended::CurrentValue() const {
    return ValueAt(sliderMode, valueRange, target ? target->normalizedValue() : 0.0f);
}

void SliderExtended::SetCurrentValue(float value) {
    if (target) {
        target->SetNormalizedValue(PositionOf(sliderMode, valueRange, value));
    }
}

void SliderExtended::RefreshDisplay() {
    if (numberText) {
        numberText->SetText(FormatValue(sliderMode, CurrentValue()));
    }
}

int SliderExtended::AddSlideListener(std::function<void(float)> listener) {
    // The listener gets the number the slider's event sends, not the mode's value; call
    // CurrentValue for that. Without a slider nothing is added and the id is 0.
    return target ? target->onValueChanged().AddListener(std::move(listener)) : 0;
}

void SliderExtended::RemoveSlideListener(int id) {
    if (target) {
        target->onValueChanged().RemoveListener(id);
    }
}

void SliderExtended::ClearSlideListener() {
    if (target) {
        target->onValueChanged().RemoveAllListeners();
    }
}

void SliderExtended::Awake() {
    if (target) {
        target->onValueChanged().AddListener([this](float) { RefreshDisplay(); });
    }
    if (usingButtons) {
        if (leftButton) {
            leftButton->onClick().AddListener([this] {
                _leftAction.Invoke();
                // Refreshes even if the actions left the slider where it was, when no change event
                // would do it.
                RefreshDisplay();
            });
        }
        if (rightButton) {
            rightButton->onClick().AddListener([this] {
                _rightAction.Invoke();
                RefreshDisplay();
            });
        }
        // The step sits in the same list as listeners added from outside, so ClearLeftListener
        // takes the button's step away as well. It starts from the rounded value, and in DSP mode
        // it adds to the value, not to the exponent.
        AddLeftListener([this] { SetCurrentValue(CurrentValue() + addValue.x); });
        AddRightListener([this] { SetCurrentValue(CurrentValue() + addValue.y); });
    }
    RefreshDisplay();
}

} // namespace ORVANE::GameUI::Global::Components
