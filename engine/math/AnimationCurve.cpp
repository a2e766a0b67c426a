/*
 * Builds and samples a curve from keys held in one vector. The keys are sorted or inserted at
 * their sorted position whenever they are set or added, because both adding and sampling find
 * their place by binary search on time. Sampling first brings a time outside the key range back
 * inside according to the wrap mode, or settles on an end value, and then blends the two
 * surrounding keys with a cubic Hermite formula. Tangents are slopes in value per unit of time; a
 * segment reads the out tangent of its left key and the in tangent of its right key.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/math/Mathf.h"

namespace Engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : _keys(keys) {
    Sort();
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    Sort();
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve{Keyframe(timeStart, valueStart)};
    }
    // From (0, 0) to (2, 4) the slope is 4 / 2 = 2. With that slope at both inner ends the Hermite
    // cubic reduces to a straight line; the outer tangents can stay 0 because no segment reads
    // them.
    float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, tangent), Keyframe(timeEnd, valueEnd, tangent, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve{Keyframe(timeStart, valueStart)};
    }
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

// Stable, so keys with equal times stay in the order they were given.
void AnimationCurve::Sort() {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    _keys = std::move(keys);
    Sort();
}

const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length()) {
        throw IndexOutOfRangeException("Index out of bounds.");
    }
    return _keys[static_cast<size_t>(index)];
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // The first key not earlier than the new one is both the only place a duplicate time can show
    // up and the position that keeps the order on insertion.
    auto it =
        std::lower_bound(_keys.begin(), _keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != _keys.end() && it->time == key.time) {
        return -1;
    }
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    auto it = std::lower_bound(_keys.begin(), _keys.end(), time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != _keys.end() && it->time == time) {
        return -1;
    }
    // These pointers aim into _keys, so the slope must be worked out before the insertion below
    // moves any elements.
    const Keyframe* left = it != _keys.begin() ? &*(it - 1) : nullptr;
    const Keyframe* right = it != _keys.end() ? &*it : nullptr;
    float tangent = 0.0f;
    if (left && right) {
        // Between (0, 0) and (2, 4), a key added at time 1 gets slope 2 whatever its own value.
        // The neighbours keep their tangents.
        tangent = (right->value - left->value) / (right->time - left->time);
    } else if (left) {
        tangent = (value - left->value) / (time - left->time);
    } else if (right) {
        tangent = (right->value - value) / (right->time - time);
    }
    return AddKey(Keyframe(time, value, tangent, tangent));
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) {
        throw IndexOutOfRangeException("Index out of bounds.");
    }
    // Copied before the erase, since key may refer to an element of _keys itself.
    Keyframe moved = key;
    Keyframe old = _keys[static_cast<size_t>(index)];
    // Taken out before the search so that the key does not collide with its own time.
    _keys.erase(_keys.begin() + index);
    bool taken = std::any_of(_keys.begin(), _keys.end(), [&](const Keyframe& k) { return k.time == moved.time; });
    if (taken) {
        moved.time = old.time;
    }
    return AddKey(moved);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        throw IndexOutOfRangeException("Index out of bounds.");
    }
    _keys.erase(_keys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    const Keyframe& first = _keys.front();
    const Keyframe& last = _keys.back();
    if (_keys.size() == 1) {
        return first.value;
    }
    float span = last.time - first.time;
    if (time < first.time || time > last.time) {
        WrapMode mode = time < first.time ? _preWrapMode : _postWrapMode;
        // A zero span cannot be wrapped, because Repeat would divide by it, so it falls through to
        // the end values.
        if (mode == WrapMode::Loop && span > 0.0f) {
            // With keys from 0 to 2, time -0.5 loops to 1.5.
            time = first.time + Mathf::Repeat(time - first.time, span);
        } else if (mode == WrapMode::PingPong && span > 0.0f) {
            // With keys from 0 to 2, time 2.5 is reflected to 1.5.
            time = first.time + Mathf::PingPong(time - first.time, span);
        } else {
            return time < first.time ? first.value : last.value;
        }
    }
    return EvaluateInRange(time);
}

float AnimationCurve::EvaluateInRange(float time) const {
    // The first key whose time is after the given time is the right end of the segment.
    auto right =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // Reached at exactly the last key's time, which upper_bound steps past.
    if (right == _keys.end()) {
        return _keys.back().value;
    }
    if (right == _keys.begin()) {
        return _keys.front().value;
    }
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;

    float dt = k1.time - k0.time;
    if (!(dt > 0.0f)) {
        return k1.value;
    }
    // An infinite tangent turns the segment into a step: the left value holds until k1.time.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) {
        return k0.value;
    }

    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    // s runs from 0 to 1 across the segment while tangents are per unit of time, so they are
    // scaled by dt.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

} // namespace Engine
