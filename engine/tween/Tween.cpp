#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Debug.h"

namespace Engine {

namespace detail {
namespace {

// Times this close to an end count as reached, so that a sum of frame steps landing a hair below a tween's exact
// duration on a manual clock does not cost a frame.
constexpr double kTimeSlack = 1e-6;

} // namespace

void TweenCore::SetTarget(Ref<Object> target) {
    _targetKey = target.get();
    _target = std::move(target);
}

float TweenCore::EasedProgress(float linear) const {
    return curve ? curve->Evaluate(linear) : EaseEvaluate(ease, linear);
}

void TweenCore::Finish() {
    ApplyEnd();
    // Over before the callbacks run: a callback that kills or completes it does nothing more.
    _active = false;
    if (onUpdate) {
        onUpdate();
    }
    if (onComplete) {
        onComplete();
    }
}

void TweenCore::Advance(double step) {
    if (!_active) {
        return;
    }
    if (_target.IsDestroyed()) {
        _active = false;
        return;
    }
    _elapsed += step;
    if (_elapsed + kTimeSlack < delay) {
        return;
    }
    try {
        if (!_started) {
            _started = true;
            Begin();
        }
        double played = std::max(_elapsed - delay, 0.0);
        double length = duration;
        if (length <= 0 || (loops >= 0 && played + kTimeSlack >= length * std::max(loops, 1))) {
            Finish();
            return;
        }
        double inLoop = std::fmod(played, length);
        Apply(EasedProgress(static_cast<float>(inLoop / length)));
        if (_active && onUpdate) {
            onUpdate();
        }
    } catch (const std::exception& e) {
        _active = false;
        Debug::LogException(e);
    } catch (...) {
        _active = false;
        Debug::LogException(std::string_view("Unknown exception in a tween"));
    }
}

void TweenCore::Kill(bool complete) {
    if (!_active) {
        return;
    }
    if (!complete) {
        _active = false;
        return;
    }
    try {
        Finish();
    } catch (const std::exception& e) {
        _active = false;
        Debug::LogException(e);
    } catch (...) {
        _active = false;
        Debug::LogException(std::string_view("Unknown exception in a tween"));
    }
}

} // namespace detail

Tween& Tween::SetEase(Ease ease) {
    if (_core) {
        _core->ease = ease;
        _core->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    if (_core) {
        _core->curve = std::move(curve);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_core) {
        _core->delay = seconds;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (_core) {
        _core->SetUnscaled(unscaled);
    }
    return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
    if (_core) {
        _core->SetTarget(std::move(target));
    }
    return *this;
}

Tween& Tween::SetLoops(int loops) {
    if (_core) {
        _core->loops = loops < 0 ? -1 : std::max(loops, 1);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_core) {
        _core->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (_core) {
        _core->onUpdate = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (_core) {
        // The core stays alive through its own callbacks even if they drop this handle.
        auto core = _core;
        core->Kill(complete);
    }
}

} // namespace Engine
