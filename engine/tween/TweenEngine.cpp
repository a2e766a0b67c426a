#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <vector>

#include "engine/core/StaticReset.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

struct TweenState {
    std::vector<std::shared_ptr<detail::TweenCore>> tweens;
    int walking = 0; // > 0 while the list is walked: finished tweens are removed afterwards
};

void ResetTweens();

// Never destroyed: nothing of a tween's callbacks runs during static destruction.
TweenState& State() {
    static TweenState& state =
        StaticReset::MakeState<TweenState>("Engine::TweenEngine", [](TweenState&) { ResetTweens(); });
    return state;
}

void RemoveFinished() {
    auto& s = State();
    if (s.walking == 0) {
        std::erase_if(s.tweens, [](const auto& tween) { return !tween->active(); });
    }
}

void ResetTweens() {
    auto& s = State();
    for (auto& tween : s.tweens) {
        tween->Drop();
    }
    s.tweens.clear();
}

// Walks the tweens that exist now (later ones are appended and not visited); removes finished ones at the end.
template <class F> void ForEachTween(F visit) {
    auto& s = State();
    ++s.walking;
    size_t count = s.tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TweenCore> tween = s.tweens[i]; // alive through its callbacks
        if (tween->active()) {
            visit(*tween);
        }
    }
    --s.walking;
    RemoveFinished();
}

} // namespace

void TweenEngine::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (tween) {
        State().tweens.push_back(std::move(tween));
    }
}

void TweenEngine::Update() {
    double scaled = Time::deltaTime();
    double unscaled = Time::unscaledDeltaTime();
    ForEachTween([&](detail::TweenCore& tween) { tween.Advance(tween.unscaled() ? unscaled : scaled); });
}

void TweenEngine::KillAll(bool complete) {
    ForEachTween([&](detail::TweenCore& tween) { tween.Kill(complete); });
}

int TweenEngine::KillTweensOf(const Object* target, bool complete) {
    int killed = 0;
    if (target == nullptr) {
        return 0;
    }
    ForEachTween([&](detail::TweenCore& tween) {
        if (tween.targetKey() == target) {
            tween.Kill(complete);
            ++killed;
        }
    });
    return killed;
}

int TweenEngine::ActiveCount() {
    auto& s = State();
    return static_cast<int>(std::count_if(s.tweens.begin(), s.tweens.end(), [](const auto& t) { return t->active(); }));
}

} // namespace Engine
