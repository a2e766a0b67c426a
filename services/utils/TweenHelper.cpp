/*
 * Each tween function supplies a getter and a setter for one property and passes them to Make,
 * which handles a null target, guards both accessors and binds the tween to its target. Fading a
 * graphic goes through its colour, while a canvas group has an alpha of its own to tween. The
 * tween is returned to the caller for further setup.
 */
#include "services/utils/TweenHelper.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "services/utils/EngineHelper.h"

namespace ORVANE::Utils {
namespace {

// A tween of one property of `target`, read and written through a Ref so that a step after the target is gone
// touches nothing (the tween dies with its target anyway).
template <class Target, class Value, class Get, class Set>
Engine::Tween Make(Target* target, const Value& end, float duration, Get get, Set set) {
    // Callers rely on this check and pass their pointer on untested; only code that reads the
    // target before calling Make needs a check of its own.
    if (target == nullptr) {
        return {};
    }
    // Both lambdas capture the Ref by value, since they run after this function has returned and a
    // raw pointer couldn't tell them that the target is gone.
    Engine::Ref<Target> ref(target);
    // The getter must return something even without a target, so it falls back to a default Value;
    // the setter then discards whatever is computed from it.
    Engine::Tween tween = Engine::Tweens::To([ref, get]() -> Value { return ref ? get(*ref) : Value{}; },
                                             [ref, set](Value value) {
                                                 if (ref) {
                                                     set(*ref, value);
                                                 }
                                             },
                                             end, duration);
    tween.SetTarget(Engine::Ref<Engine::Object>(target));
    return tween;
}

} // namespace

Engine::Tween TweenHelper::DoColor(Engine::UI::Graphic* graphic, const Engine::Color& color, float duration) {
    return Make(
        graphic, color, duration, [](Engine::UI::Graphic& g) { return g.color(); },
        [](Engine::UI::Graphic& g, Engine::Color c) { g.SetColor(c); });
}

Engine::Tween TweenHelper::DoColor(Engine::UI::Shadow* shadow, const Engine::Color& color, float duration) {
    return Make(
        shadow, color, duration, [](Engine::UI::Shadow& s) { return s.effectColor(); },
        [](Engine::UI::Shadow& s, Engine::Color c) { s.SetEffectColor(c); });
}

Engine::Tween TweenHelper::DoFade(Engine::UI::Graphic* graphic, float alpha, float duration) {
    // The colour is read below, before Make could test the pointer, so null has to be caught here.
    if (graphic == nullptr) {
        return {};
    }
    // The end colour is fixed now: a graphic at (1, 0.5, 0, 1) faded to 0 heads for (1, 0.5, 0,
    // 0). The setter writes all four channels at each step, so a colour change made elsewhere
    // during the fade is overwritten.
    return DoColor(graphic, EngineHelper::SetAlpha(graphic->color(), alpha), duration);
}

Engine::Tween TweenHelper::DoFade(Engine::UI::CanvasGroup* group, float alpha, float duration) {
    return Make(
        group, alpha, duration, [](Engine::UI::CanvasGroup& g) { return g.alpha(); },
        [](Engine::UI::CanvasGroup& g, float a) { g.SetAlpha(a); });
}

Engine::Tween TweenHelper::DoAnchorPos(Engine::RectTransform* rect, const Engine::Vector2& pos, float duration) {
    return Make(
        rect, pos, duration, [](Engine::RectTransform& r) { return r.anchoredPosition(); },
        [](Engine::RectTransform& r, Engine::Vector2 p) { r.SetAnchoredPosition(p); });
}

// The end volume is passed on as given, with no clamping here.
Engine::Tween TweenHelper::DoVolume(Engine::AudioSource* source, float volume, float duration) {
    return Make(
        source, volume, duration, [](Engine::AudioSource& s) { return s.volume(); },
        [](Engine::AudioSource& s, float v) { s.SetVolume(v); });
}

Engine::Tween TweenHelper::DoFill(Engine::UI::Image* image, float fill, float duration) {
    return Make(
        image, fill, duration, [](Engine::UI::Image& i) { return i.fillAmount(); },
        [](Engine::UI::Image& i, float f) { i.SetFillAmount(f); });
}

Engine::Tween TweenHelper::DoSize(Engine::UI::Graphic* graphic, const Engine::Vector2& size, float duration) {
    // The conditional has the type RectTransform*, which selects the other overload; a null
    // graphic thus reaches Make as a null transform and yields the empty tween.
    return DoSize(graphic != nullptr ? graphic->rectTransform() : nullptr, size, duration);
}

Engine::Tween TweenHelper::DoSize(Engine::RectTransform* transform, const Engine::Vector2& size, float duration) {
    return Make(
        transform, size, duration, [](Engine::RectTransform& r) { return r.sizeDelta(); },
        [](Engine::RectTransform& r, Engine::Vector2 s) { r.SetSizeDelta(s); });
}

} // namespace ORVANE::Utils
