#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace Engine {

namespace detail {

// One running tween: its timing, easing and callbacks. Subclasses move a value (Tweens::To) or nothing at all
// (Tweens::DelayedCall). Main thread only.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Advances by one frame's step (seconds of the tween's own time).
    void Advance(double step);
    void Kill(bool complete);
    // Stops without running any callback (engine reset).
    void Drop() { _active = false; }

    bool active() const { return _active; }
    bool unscaled() const { return _unscaled; }
    const Object* targetKey() const { return _targetKey; }

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    std::optional<AnimationCurve> curve;
    int loops = 1; // -1: for ever
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    void SetTarget(Ref<Object> target);
    void SetUnscaled(bool unscaled) { _unscaled = unscaled; }

protected:
    // Called when the delay is over, before the first value is set (a value tween reads its start value here).
    virtual void Begin() {}
    // Sets the value at an eased progress (0 at the start, 1 at the end; back and elastic eases leave that range).
    virtual void Apply(float progress) = 0;
    // Sets the end value.
    virtual void ApplyEnd() = 0;

private:
    float EasedProgress(float linear) const;
    void Finish();

    double _elapsed = 0;
    bool _active = true;
    bool _started = false;
    bool _unscaled = false;
    Ref<Object> _target;
    const Object* _targetKey = nullptr; // compared only, never read
};

} // namespace detail

// A handle to a tween made by Tweens::To or Tweens::DelayedCall; copies name the same tween. The setters return the
// handle for chaining and may be called until the tween is over; an empty or finished handle ignores them.
//
// Defaults: ease OutQuad, no delay, scaled time, one loop, no target. The tween's start value is read when its delay
// is over; from then on each TweenEngine::Update sets the value for the time passed, and the last one sets the end
// value, calls OnUpdate, then OnComplete.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    // The curve maps progress 0..1 to eased progress (its values at times 0 to 1).
    Tween& SetEase(AnimationCurve curve);
    Tween& SetDelay(float seconds);
    // True: counts unscaled time (goes on while timeScale is 0).
    Tween& SetUpdate(bool unscaled);
    // The tween dies silently (no OnComplete) when the target is destroyed; TweenEngine::KillTweensOf finds it.
    Tween& SetTarget(Ref<Object> target);
    // Plays the tween `loops` times from its start value (-1: for ever); OnComplete runs after the last.
    Tween& SetLoops(int loops);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);

    // Stops the tween. With complete = true it first jumps to the end value and runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end value, runs OnComplete and stops.
    void Complete() { Kill(true); }
    // Not yet finished or killed.
    bool IsActive() const { return _core && _core->active(); }
    // Running (there is no pause: the same as IsActive).
    bool IsPlaying() const { return IsActive(); }

    bool operator==(const Tween& other) const { return _core == other._core; }

private:
    std::shared_ptr<detail::TweenCore> _core;
};

} // namespace Engine
