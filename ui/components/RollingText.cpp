/*
 * Measures a text against its mask and, each frame, places two copies of it from the time passed
 * since the last SetText. SetText stores the lengths and the start time and decides whether the
 * text rolls; Update turns the elapsed time into a distance and wraps it over a cycle of two
 * passes, in which the copies swap roles. No position is carried from frame to frame, so a late
 * frame lands where the clock says.
 */
#include "ui/components/RollingText.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/RectTransform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "services/utils/UIUtility.h"

namespace ORVANE::GameUI::Global::Components {
namespace {

using Axis = Engine::RectTransform::Axis;

void Place(Engine::UI::Text& text, float x, float y, Engine::UI::TextAnchor anchor) {
    text.SetAlignment(anchor);
    if (Engine::RectTransform* rect = text.rectTransform()) {
        rect->SetAnchoredPosition({x, y});
    }
}

} // namespace

// Passing the text already in forwardText through SetText measures it and fills the second copy;
// until SetText runs, _isRolling is false and the text stands still.
void RollingText::Awake() {
    if (playOnAwake && forwardText) {
        SetText(forwardText->text());
    }
}

void RollingText::SetText(const std::string& text) {
    _startTime = Engine::Time::time();
    _displayLength = textMask ? textMask->rect().width : 0.0f;
    if (!forwardText || !deferredText) {
        return;
    }
    forwardText->SetText(text);
    deferredText->SetText(text);
    _textLength = std::max(textLength, static_cast<float>(Utils::UIUtility::GetLength(*forwardText)));
    Engine::RectTransform* forwardRect = forwardText->rectTransform();
    // The height is read before the loop resizes anything, and both copies get it, so they stay
    // level.
    const float height = forwardRect != nullptr ? forwardRect->rect().height : 0.0f;
    for (Engine::UI::Text* copy : {forwardText.get(), deferredText.get()}) {
        if (Engine::RectTransform* rect = copy->rectTransform()) {
            rect->SetSizeWithCurrentAnchors(Axis::Horizontal, _textLength + 50.0f);
            rect->SetSizeWithCurrentAnchors(Axis::Vertical, height);
        }
    }
    // A text exactly as wide as the mask does not roll. The extra 50 given to the rectangles is
    // not part of this comparison.
    _isRolling = _displayLength < _textLength;
}

void RollingText::Update() {
    if (!forwardText || !deferredText) {
        return;
    }
    const float now = Engine::Time::time();
    const float a = TextLengthWithSpacing();
    const float b = a + stayTime;
    // A pass of no length (or a speed that cannot move) does not roll: there is nothing to take a modulo of.
    const bool canRoll = b > 0.0f && std::isfinite(b) && std::isfinite(rollingSpeed);
    Engine::RectTransform* forwardRect = forwardText->rectTransform();
    const float y = forwardRect != nullptr ? forwardRect->anchoredPosition().y : 0.0f;
    if (_isRolling && canRoll && now >= _startTime) {
        forwardText->gameObject()->SetActive(true);
        deferredText->gameObject()->SetActive(true);
        // With a text of 300 and the default spacing and stay of 200, a is 500, b is 700 and the
        // cycle is 1400. A negative speed gives a negative remainder, which is moved up into the
        // cycle.
        float c = std::fmod((now - _startTime) * rollingSpeed, 2.0f * b);
        if (c < 0.0f) {
            c += 2.0f * b;
        }
        const auto left = Engine::UI::TextAnchor::MiddleLeft;
        if (c <= b) {
            // The cap at a makes the pause: at c = 600 the position stays 500, so the forward copy
            // is at -500 and the deferred copy rests at 0.
            _rollingPos = std::min(c, a);
            Place(*forwardText, -_rollingPos, y, left);
            Place(*deferredText, a - _rollingPos, y, left);
        } else {
            // In the second pass the deferred copy leads: at c = 900 the position is 200, with
            // deferred at -200 and forward following at 300.
            _rollingPos = std::min(c, a + b) - b;
            Place(*forwardText, a - _rollingPos, y, left);
            Place(*deferredText, -_rollingPos, y, left);
        }
        return;
    }
    _ShowStill();
}

void RollingText::_ShowStill() {
    deferredText->gameObject()->SetActive(false);
    forwardText->gameObject()->SetActive(true);
    _rollingPos = 0.0f;
    Engine::RectTransform* forwardRect = forwardText->rectTransform();
    const float y = forwardRect != nullptr ? forwardRect->anchoredPosition().y : 0.0f;
    Place(*forwardText, 0.0f, y,
          stayMiddle ? Engine::UI::TextAnchor::MiddleCenter : Engine::UI::TextAnchor::MiddleLeft);
}

} // namespace ORVANE::GameUI::Global::Components
