#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace Engine {
class AudioSource;
class RectTransform;
} // namespace Engine

namespace Engine::UI {
class CanvasGroup;
class Graphic;
class Image;
class Shadow;
} // namespace Engine::UI

namespace ORVANE::Utils {

// One-call tweens of the values screens fade and slide. Each makes one tween of the target's property to the end
// value over `duration` seconds, with the tween engine's default ease and no delay or callback (callers chain
// those), bound to the target so that it dies with it. A null target gives an empty tween.
class TweenHelper {
public:
    static Engine::Tween DoColor(Engine::UI::Graphic* graphic, const Engine::Color& color, float duration);
    static Engine::Tween DoColor(Engine::UI::Shadow* shadow, const Engine::Color& color, float duration);
    // To the graphic's colour at call time with its alpha replaced.
    static Engine::Tween DoFade(Engine::UI::Graphic* graphic, float alpha, float duration);
    static Engine::Tween DoFade(Engine::UI::CanvasGroup* group, float alpha, float duration);
    static Engine::Tween DoAnchorPos(Engine::RectTransform* rect, const Engine::Vector2& pos, float duration);
    static Engine::Tween DoVolume(Engine::AudioSource* source, float volume, float duration);
    static Engine::Tween DoFill(Engine::UI::Image* image, float fill, float duration);
    // The size delta of the graphic's rectangle.
    static Engine::Tween DoSize(Engine::UI::Graphic* graphic, const Engine::Vector2& size, float duration);
    static Engine::Tween DoSize(Engine::RectTransform* transform, const Engine::Vector2& size, float duration);
};

} // namespace ORVANE::Utils
