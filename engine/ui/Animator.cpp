/*
 * Plays named clips on layers by sampling each clip at its layer's time. Play selects a state,
 * sets the layer's time and samples at once; after that, Update passes the frame's time to
 * Advance, which moves and samples every layer that has a current state. A layer refers to its
 * state by index, so states are appended or replaced in place and never reordered. Layer time is
 * stored unwrapped, and Sample maps it into the clip.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/time/Time.h"

namespace Engine::UI {

AnimationClip& AnimationClip::AddCurve(std::function<void(float)> setter, AnimationCurve curve) {
    _curves.emplace_back(std::move(setter), std::move(curve));
    return *this;
}

AnimationClip& AnimationClip::SetFunction(std::function<void(float)> function) {
    _function = std::move(function);
    return *this;
}

// Curves run in the order they were added, then the function. A clip with no positive length is
// sampled at 0.
void AnimationClip::Sample(float time) const {
    float t = time;
    if (_length > 0.0f) {
        if (_loop) {
            // fmod keeps the sign of the time, hence the correction: with length 2, a time of 5
            // gives 1, and -0.5 becomes 1.5. A time equal to the length wraps to 0.
            t = std::fmod(time, _length);
            if (t < 0.0f) {
                t += _length;
            }
        } else {
            t = std::clamp(time, 0.0f, _length);
        }
    } else {
        t = 0.0f;
    }
    for (const auto& [setter, curve] : _curves) {
        // Calling an empty std::function would throw.
        if (setter) {
            setter(curve.Evaluate(t));
        }
    }
    if (_function) {
        _function(t);
    }
}

// Missing layers are created up to the requested one, and any in between stay empty with no
// current state. A negative layer means layer 0.
void Animator::AddState(const std::string& name, AnimationClip clip, int layer) {
    if (layer < 0) {
        layer = 0;
    }
    if (static_cast<int>(_layers.size()) <= layer) {
        _layers.resize(static_cast<size_t>(layer) + 1);
    }
    auto& states = _layers[static_cast<size_t>(layer)].states;
    for (State& state : states) {
        if (state.name == name) {
            // Replacing only the clip keeps the index and time of a playing state valid; the new
            // clip shows at the next sample.
            state.clip = std::move(clip);
            return;
        }
    }
    states.push_back({name, std::move(clip)});
}

bool Animator::HasState(int layer, const std::string& name) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) {
        return false;
    }
    for (const State& state : _layers[static_cast<size_t>(layer)].states) {
        if (state.name == name) {
            return true;
        }
    }
    return false;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    for (int l = 0; l < static_cast<int>(_layers.size()); ++l) {
        if (layer >= 0 && l != layer) {
            continue;
        }
        Layer& target = _layers[static_cast<size_t>(l)];
        for (int s = 0; s < static_cast<int>(target.states.size()); ++s) {
            const State& state = target.states[static_cast<size_t>(s)];
            if (state.name != stateName) {
                continue;
            }
            // Negative infinity is the default and means that no time was given, so it must not be
            // multiplied by the length. Any other value is in clip lengths: 0.5 of a 2 s clip
            // starts at 1 s.
            if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
                if (target.current != s) {
                    target.time = 0.0f;
                }
            } else {
                target.time = normalizedTime * state.clip.length();
            }
            // Set only after the check above, which compares against the previous state.
            target.current = s;
            state.clip.Sample(target.time);
            return;
        }
    }
    Debug::LogWarning("Animator.Play: the state \"" + stateName + "\" of " + name() + " does not exist.");
}

// For a layer that does not exist or has nothing playing, the default info with an empty name is
// returned.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) {
        return info;
    }
    const Layer& l = _layers[static_cast<size_t>(layer)];
    if (l.current < 0) {
        return info;
    }
    const State& state = l.states[static_cast<size_t>(l.current)];
    info.name = state.name;
    info.length = state.clip.length();
    info.loop = state.clip.isLooping();
    // A time of 3 s in a 2 s clip gives 1.5, also when the clip does not loop. A clip without
    // length reports 1, which avoids the division.
    info.normalizedTime = info.length > 0.0f ? l.time / info.length : 1.0f;
    return info;
}

void Animator::Advance(float seconds) {
    for (Layer& layer : _layers) {
        if (layer.current < 0) {
            continue;
        }
        // The time is not clamped, so it runs on past the end of a clip that holds its last frame.
        // A negative speed runs it backwards.
        layer.time += seconds * _speed;
        // Setters run while the layers are being walked, so they must not add states to this
        // animator.
        layer.states[static_cast<size_t>(layer.current)].clip.Sample(layer.time);
    }
}

void Animator::Update() {
    Advance(_updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

} // namespace Engine::UI
