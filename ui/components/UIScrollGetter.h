#pragma once

#include <functional>
#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"

namespace ORVANE::GameUI::Global::Components {

// Turns drags into a selected item index for the chapter and level lists: a continuous position in item units, the
// index it rounds to (each change raised through IntegerChanged), inertia after the finger lifts, a settling move
// along bounceCurve onto the selected item, and the arrow keys stepping one item. It moves no picture itself.
//
// The getter is called once a frame: NaN for no drag, else this frame's drag in pixels towards higher indices.
class UIScrollGetter : public Engine::Behaviour {
public:
    // Item units per screen height of drag.
    float scrollSpeed = 1.0f;
    // Item units per second of the settling move.
    float bounceSpeed = 1.0f;
    bool allowInertia = false;
    // Item units per second per second.
    float inertiaDeceleration = 1.0f;
    Engine::AnimationCurve bounceCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);

    void Init(int length, std::function<float()> scrollGetter, std::function<void(int)> onIntegerChanged);

    // The selected item (0 until set); writes are clamped into the list and raise IntegerChanged.
    int NowIndex();
    void SetNowIndex(int value);
    // The continuous position (NowIndex until set). Writes inside -0.5 .. length - 0.5 move it; length or more
    // selects the last item; anything else is ignored.
    float ScrollIndex();
    void SetScrollIndex(float value);

    Engine::Event<int> IntegerChanged;
    void OnIntegerChanged(int value) { IntegerChanged.Invoke(value); }

    int _totalLength = 0;
    std::function<float()> _scrollGetter = [] { return 0.0f; };

    float InertiaVelocity() const { return _inertiaVelocity; }
    bool BounceRunning() const { return _bounceRunning; }

protected:
    void Update() override;

private:
    float _inertiaVelocity = std::numeric_limits<float>::quiet_NaN();
    int _nowIndex = std::numeric_limits<int>::lowest();
    float _scrollIndex = std::numeric_limits<float>::lowest();
    bool _bounceRunning = false;
    float _bounceDuration = 0.0f;
    float _bounceStartTime = 0.0f;
    float _bounceStartScrollIndex = 0.0f;
};

} // namespace ORVANE::GameUI::Global::Components
