#pragma once

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"

namespace Engine {

namespace detail {

// The straight line between two values at t, not clamped (back and elastic eases go past the ends).
template <class T>
requires requires(const T& a, const T& b, float t) {
    { T::LerpUnclamped(a, b, t) } -> std::convertible_to<T>;
}
T TweenLerp(const T& a, const T& b, float t) {
    return T::LerpUnclamped(a, b, t);
}
inline float TweenLerp(float a, float b, float t) {
    return Mathf::LerpUnclamped(a, b, t);
}
inline double TweenLerp(double a, double b, float t) {
    return a + (b - a) * static_cast<double>(t);
}
inline int TweenLerp(int a, int b, float t) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}

template <class T>
concept Tweenable = requires(const T& a, const T& b, float t) {
    { TweenLerp(a, b, t) } -> std::convertible_to<T>;
};

template <class T> class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(std::move(end)) {}

protected:
    void Begin() override { _start = _getter(); }
    void Apply(float progress) override { _setter(TweenLerp(_start, _end, progress)); }
    void ApplyEnd() override { _setter(_end); }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end;
};

class CallTween final : public TweenCore {
protected:
    void Apply(float) override {}
    void ApplyEnd() override {}
};

} // namespace detail

// Makes tweens; each starts playing at once (TweenEngine::Update moves it).
class Tweens {
public:
    // Moves a value from what the getter reads when the tween starts to `end` over `duration` seconds, through the
    // setter. The value type is the getter's result: float, int, Vector2, Vector3, Vector4, Color, or any type with
    // a static LerpUnclamped(a, b, t).
    template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    requires detail::Tweenable<T> && std::is_invocable_v<Setter&, T>
    static Tween To(Getter getter, Setter setter, std::type_identity_t<T> end, float duration) {
        auto core = std::make_shared<detail::ValueTween<T>>(std::function<T()>(std::move(getter)),
                                                            std::function<void(T)>(std::move(setter)), std::move(end));
        core->duration = duration;
        TweenEngine::Add(core);
        return Tween(std::move(core));
    }

    // Runs the callback once `delay` seconds have passed (as the completion of an empty tween).
    static Tween DelayedCall(float delay, std::function<void()> callback) {
        auto core = std::make_shared<detail::CallTween>();
        core->duration = delay;
        core->ease = Ease::Linear;
        core->onComplete = std::move(callback);
        TweenEngine::Add(core);
        return Tween(std::move(core));
    }
};

} // namespace Engine
