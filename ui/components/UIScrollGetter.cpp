/*
 * Turns a scroll input into a fractional position in a list and a selected whole index. Update
 * picks one source of motion per frame: live input, then inertia, then a bounce that settles on
 * the selected item; arrow keys are applied afterwards. These moves go through SetScrollIndex,
 * which keeps the index in step with the position and reports changes.
 */
#include "ui/components/UIScrollGetter.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace ORVANE::GameUI::Global::Components {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

void UIScrollGetter::Init(int length, std::function<float()> scrollGetter, std::function<void(int)> onIntegerChanged) {
    _totalLength = length;
    _scrollGetter = std::move(scrollGetter);
    if (onIntegerChanged) {
        IntegerChanged.Add(std::move(onIntegerChanged));
    }
}

int UIScrollGetter::NowIndex() {
    // Values below this limit mean "not set yet"; the first read turns them into index 0 without
    // raising the event.
    if (_nowIndex < -114513) {
        _nowIndex = 0;
    }
    return _nowIndex;
}

// Moves the selection but not the scroll position, and raises the event even for the same index.
void UIScrollGetter::SetNowIndex(int value) {
    // An empty list has no item to select.
    if (_totalLength <= 0) {
        return;
    }
    _nowIndex = std::clamp(value, 0, _totalLength - 1);
    OnIntegerChanged(_nowIndex);
}

float UIScrollGetter::ScrollIndex() {
    if (_scrollIndex <= -114514.0f) {
        _scrollIndex = static_cast<float>(NowIndex());
    }
    return _scrollIndex;
}

void UIScrollGetter::SetScrollIndex(float value) {
    const int length = _totalLength;
    if (length <= 0) {
        return;
    }
    // With 5 items, -0.5 to 4.5 is taken as it is, and 2.6 selects item 3; 5 or more lands on item
    // 4. Other values change nothing.
    if (value >= -0.5f && value <= static_cast<float>(length) - 0.5f) {
        _scrollIndex = value;
        const int k = Engine::Mathf::RoundToInt(value);
        if (k == _nowIndex) {
            return;
        }
        _nowIndex = std::clamp(k, 0, length - 1);
        OnIntegerChanged(_nowIndex);
    } else if (value >= static_cast<float>(length)) {
        _nowIndex = std::max(length - 1, 0);
        OnIntegerChanged(_nowIndex);
        _scrollIndex = static_cast<float>(length - 1);
    }
}

void UIScrollGetter::Update() {
    // NaN from the getter means no input. A missing getter counts as 0, a held but resting input,
    // so neither inertia nor the bounce runs.
    const float v = _scrollGetter ? _scrollGetter() : 0.0f;
    const float dt = Engine::Time::deltaTime();
    const float screenHeight = static_cast<float>(Engine::Screen::height());
    const float last = static_cast<float>(_totalLength - 1);
    if (!std::isnan(v)) {
        if (std::abs(v) >= 1.0f) {
            // Without a frame time or a screen there is no distance or speed to take.
            if (dt > 0.0f && screenHeight > 0.0f) {
                // The distance is in items: an input of 54 at scrollSpeed 5 on a height of 1080
                // moves 0.25, and at 1/60 s per frame leaves a velocity of 15 items per second.
                const float d = v * scrollSpeed / screenHeight;
                SetScrollIndex(ScrollIndex() + d);
                _inertiaVelocity = d / dt;
            }
        } else {
            _inertiaVelocity = kNaN;
        }
        _bounceRunning = false;
    } else if (allowInertia && !std::isnan(_inertiaVelocity) && _scrollIndex > 0.0f && _scrollIndex < last) {
        // Slows down by a constant rate without changing direction: 15 with a deceleration of 30
        // becomes 14.5 after 1/60 s. At 0.1 or less it ends and the bounce takes over.
        const float s = std::max(std::abs(_inertiaVelocity) - inertiaDeceleration * dt, 0.0f);
        if (s > 0.1f) {
            _inertiaVelocity = std::copysign(s, _inertiaVelocity);
            SetScrollIndex(ScrollIndex() + _inertiaVelocity * dt);
        } else {
            _inertiaVelocity = kNaN;
        }
    } else {
        const float now = Engine::Time::time();
        if (!_bounceRunning) {
            _bounceStartTime = now;
            _bounceStartScrollIndex = ScrollIndex();
            // Start and duration are fixed once per bounce: from 2.3 to item 2 at bounceSpeed 3
            // takes 0.1 s.
            _bounceDuration = std::abs(_bounceStartScrollIndex - static_cast<float>(NowIndex())) / bounceSpeed;
            _bounceRunning = true;
        }
        // A move of no length, or one that could never arrive, lands at once.
        const bool atOnce = !(_bounceDuration > 0.0f) || !std::isfinite(_bounceDuration) || bounceSpeed <= 0.0f;
        const float t = atOnce ? 1.0f : std::clamp((now - _bounceStartTime) / _bounceDuration, 0.0f, 1.0f);
        const float c = std::clamp(bounceCurve.Evaluate(t), 0.0f, 1.0f);
        SetScrollIndex(_bounceStartScrollIndex + c * (static_cast<float>(NowIndex()) - _bounceStartScrollIndex));
        _inertiaVelocity = kNaN;
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::LeftArrow) ||
        Engine::Input::GetKeyDown(Engine::KeyCode::RightArrow)) {
        // Moves one item per press; if both arrows are down, right wins. Clearing the flag makes
        // the next bounce start from the new position.
        SetScrollIndex(ScrollIndex() + (Engine::Input::GetKey(Engine::KeyCode::RightArrow) ? 1.0f : -1.0f));
        _bounceRunning = false;
    }
}

} // namespace ORVANE::GameUI::Global::Components
