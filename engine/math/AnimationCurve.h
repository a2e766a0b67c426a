#pragma once

#include <initializer_list>
#include <vector>

#include "engine/math/Keyframe.h"

namespace Engine {

// How a curve continues before its first key and after its last one. Once, Clamp, Default and ClampForever all hold
// the end value.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// A float curve over time through keyframes, cubic Hermite between neighbouring keys. The keys are kept sorted by
// time, and no two keys share a time.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // S-curve with flat tangents at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // The curve's value at time; 0 for a curve without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return _keys; }
    void SetKeys(std::vector<Keyframe> keys);
    // The number of keys.
    int length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](int index) const;

    // Adds a key and returns its index, or -1 when a key already exists at that time. The two-argument form gives
    // the new key the slope between its neighbours (0 when it has none).
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces the key at index and returns its new index. If another key already sits at the new time, the key keeps
    // its old time. Throws IndexOutOfRangeException for a bad index.
    int MoveKey(int index, const Keyframe& key);
    // Throws IndexOutOfRangeException for a bad index.
    void RemoveKey(int index);

    WrapMode preWrapMode() const { return _preWrapMode; }
    WrapMode postWrapMode() const { return _postWrapMode; }
    void SetPreWrapMode(WrapMode mode) { _preWrapMode = mode; }
    void SetPostWrapMode(WrapMode mode) { _postWrapMode = mode; }

private:
    void Sort();
    float EvaluateInRange(float time) const;

    std::vector<Keyframe> _keys;
    WrapMode _preWrapMode = WrapMode::ClampForever;
    WrapMode _postWrapMode = WrapMode::ClampForever;
};

} // namespace Engine
