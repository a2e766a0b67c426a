#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine {

// Runs every tween once per frame (frame phase 8), in the order they were made. Each advances by Time::deltaTime()
// or, when set to unscaled, by Time::unscaledDeltaTime(). A tween made during Update starts counting in the next
// frame. An exception from a getter, setter or callback is logged and kills only that tween. Main thread only.
class TweenEngine {
public:
    static void Update();
    // Kills every tween; with complete = true each first jumps to its end and runs OnComplete.
    static void KillAll(bool complete = false);
    // Kills the tweens whose target is this object; returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    // Tweens not yet finished or killed.
    static int ActiveCount();

    // Registers a new tween (Tweens::To and DelayedCall do this).
    static void Add(std::shared_ptr<detail::TweenCore> tween);
};

} // namespace Engine
