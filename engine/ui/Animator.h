#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"

namespace Engine::UI {

// What an animator state plays: curves that drive properties through setters, and/or a function of the clip time.
// A clip of `length` seconds holds its last frame at the end unless it loops.
class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(float length, bool loop = false) : _length(length), _loop(loop) {}

    float length() const { return _length; }
    void SetLength(float length) { _length = length; }
    bool isLooping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }

    // Drives a property: the setter gets the curve's value at the clip time.
    AnimationClip& AddCurve(std::function<void(float)> setter, AnimationCurve curve);
    // Called with the clip time (seconds) at every sample.
    AnimationClip& SetFunction(std::function<void(float)> function);
    // Sets every property to its value at `time` (wrapped or clamped to the clip).
    void Sample(float time) const;

private:
    float _length = 1.0f;
    bool _loop = false;
    std::vector<std::pair<std::function<void(float)>, AnimationCurve>> _curves;
    std::function<void(float)> _function;
};

// The state a layer of an animator is in.
struct AnimatorStateInfo {
    std::string name;
    // Time in clip lengths since the state began (past 1 for a looping clip that went round).
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    bool IsName(const std::string& state) const { return name == state; }
};

// Plays named states, each a clip, on layers; Play jumps to a state (there is no state graph and no blending). The
// clips advance in Update by the frame's time (unscaled with UpdateMode::UnscaledTime) times speed.
class Animator : public Behaviour {
public:
    static constexpr int kExecutionOrder = 1000;
    enum class UpdateMode { Normal = 0, UnscaledTime = 1 };

    void AddState(const std::string& name, AnimationClip clip, int layer = 0);
    bool HasState(int layer, const std::string& name) const;
    // Starts the state at normalizedTime (clip lengths). With the default, a state that is already playing goes on
    // and another one starts at its beginning. layer -1: the first layer that has the state. The new pose is applied
    // at once. An unknown state is logged and ignored.
    void Play(const std::string& stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    UpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(UpdateMode mode) { _updateMode = mode; }
    int layerCount() const { return static_cast<int>(_layers.size()); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Advances every layer by `seconds` (Update does this with the frame's time).
    void Advance(float seconds);

protected:
    void Update() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
    };
    struct Layer {
        std::vector<State> states;
        int current = -1;
        float time = 0.0f;
    };
    std::vector<Layer> _layers;
    float _speed = 1.0f;
    UpdateMode _updateMode = UpdateMode::Normal;
};

} // namespace Engine::UI
