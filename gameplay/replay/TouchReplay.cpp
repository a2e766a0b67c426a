/*
 * Holds a time-sorted list of touch samples and feeds them to the engine's input as the song clock
 * passes them. Script samples carry fixed screen positions; perfect samples carry a note instead,
 * and their position is worked out only at delivery, after tracks and camera have been set to the
 * coming frame's time. Deliver moves one cursor through the list, while a small state per gesture
 * remembers whether its finger is down, where it last was and whether the rest of the gesture is
 * to be dropped.
 */
#include "gameplay/replay/TouchReplay.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "gameplay/controls/NoteControl.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/managers/CameraManager.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"

namespace ORVANE::Gameplay::Replay {
namespace {

using Engine::InputEvent;
using Engine::TouchPhase;

// How a perfect gesture is timed around its note's time.
constexpr double kFlickLead = 0.05; // the finger lands this long before a flick and moves at its time
constexpr double kTapLength = 0.03; // taps lift this long after they land
constexpr double kHoldTail = 0.02;  // holds lift this long after their end
constexpr float kFlickMove = 24.0f; // pixels moved in one frame: far quicker than any flick threshold

// Turns a touch phase into the matching pointer event for the engine's input queue.
void Queue(TouchPhase phase, long long finger, const Engine::Vector2& position) {
    switch (phase) {
    case TouchPhase::Began:
        Engine::Input::Queue(InputEvent::Pointer(InputEvent::Type::PointerDown, finger, position));
        break;
    case TouchPhase::Moved:
        Engine::Input::Queue(InputEvent::Pointer(InputEvent::Type::PointerMove, finger, position));
        break;
    case TouchPhase::Ended:
        Engine::Input::Queue(InputEvent::Pointer(InputEvent::Type::PointerUp, finger, position));
        break;
    case TouchPhase::Canceled:
        Engine::Input::Queue(InputEvent::Pointer(InputEvent::Type::PointerCancel, finger, position));
        break;
    case TouchPhase::Stationary:
        break; // a finger that is down stays down
    }
}

} // namespace

TouchReplay::TouchReplay(const std::vector<TouchSample>& samples) {
    _entries.reserve(samples.size());
    for (const TouchSample& sample : samples) {
        Entry entry;
        entry.time = sample.time;
        entry.finger = sample.finger;
        entry.phase = sample.phase;
        entry.position = sample.position;
        _entries.push_back(entry);
    }
    // The sort is stable so that samples with equal times keep their script order; a finger's
    // landing and lifting at the same time must not change places.
    std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
}

// Entries keep the addresses of live notes, so the replay must not be used once those notes are
// gone. Without a level the replay is empty and counts as finished at once.
TouchReplay TouchReplay::Perfect() {
    TouchReplay replay;
    Managers::LevelManager* level = Managers::LevelManager::Instance();
    if (level == nullptr) {
        return replay;
    }
    long long finger = 1;
    for (Controls::TrackControl* track : level->Tracks) {
        for (const auto& control : track->Notes()) {
            const Controls::NoteControl& note = *control;
            const Data::NoteData& data = note.CurrentData();
            if (data.IsFake()) {
                continue;
            }
            // Gestures are referred to by index because the vector grows during the loop, which
            // could invalidate pointers into it.
            const int gesture = static_cast<int>(replay._gestures.size());
            replay._gestures.push_back({});
            // Position is left unset here, since the judge point is only known when the touch is
            // delivered.
            auto add = [&](double time, TouchPhase phase, Engine::Vector2 offset, bool hits) {
                Entry entry;
                entry.time = time;
                entry.finger = finger;
                entry.phase = phase;
                entry.note = &note;
                entry.offset = offset;
                entry.gesture = gesture;
                entry.hits = hits;
                replay._entries.push_back(entry);
            };
            const double t = note.HitTime;
            // A DFlick whose DFlickNum is 0 is not played as a flick and gets the tap gesture
            // below.
            const bool flick =
                data.Type == Data::NoteType::Flick || (data.Type == Data::NoteType::DFlick && data.DFlickNum != 0);
            if (flick) {
                // A flick at 10.0 lands at 9.95, moves 24 pixels sideways at 10.0 and lifts at
                // 10.03. The move, not the landing, is the sample marked as the hit.
                add(t - kFlickLead, TouchPhase::Began, {}, false);
                add(t, TouchPhase::Moved, {kFlickMove, 0}, true);
                add(t + kTapLength, TouchPhase::Ended, {kFlickMove, 0}, false);
            } else if (data.Type == Data::NoteType::Hold) {
                add(t, TouchPhase::Began, {}, true);
                // A hold at 10.0 that lasts 2 s is released at 12.02.
                add(t + note.HoldTime + kHoldTail, TouchPhase::Ended, {}, false);
            } else {
                add(t, TouchPhase::Began, {}, true);
                add(t + kTapLength, TouchPhase::Ended, {}, false);
            }
            ++finger;
        }
    }
    // Entries were added note by note, so gestures that overlap in time have to be interleaved.
    // Stability keeps samples of equal time in the order they were added.
    std::stable_sort(replay._entries.begin(), replay._entries.end(),
                     [](const Entry& a, const Entry& b) { return a.time < b.time; });
    return replay;
}

// Writes the shared song time and updates the live tracks and camera, so this changes the scene
// itself and not a copy.
void TouchReplay::PoseAt(double clock) {
    Managers::ProgressManager::SetNowTime(static_cast<float>(clock));
    if (Managers::LevelManager* level = Managers::LevelManager::Instance()) {
        for (Controls::TrackControl* track : level->Tracks) {
            track->UpdateTrack();
        }
    }
    if (Managers::CameraManager* camera = Managers::CameraManager::Instance()) {
        camera->OnUpdate();
    }
}

// The point at the track's JudgeOffset on its local x axis is taken to world space and then
// through the game camera to the screen. Without a camera the result is a default vector.
Engine::Vector2 TouchReplay::JudgePoint(const Controls::NoteControl& note) {
    const Controls::TrackControl& track = note.Track();
    const Engine::Vector3 world =
        track.transform()->TransformPoint(Engine::Vector3(track.RuntimeData.JudgeOffset, 0, 0));
    Engine::Camera* camera = Managers::LevelManager::GameCamera();
    if (camera == nullptr) {
        return {};
    }
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return Engine::Vector2(screen.x, screen.y);
}

void TouchReplay::Deliver(double clock) {
    bool posed = false;
    // The cursor only moves forward, so a sample is handled once. A long frame can take several:
    // if the clock goes from 9.99 to 10.04, a tap at 10.0 has its landing and its lift at 10.03
    // queued together, in that order.
    while (_next < _entries.size() && _entries[_next].time <= clock) {
        const Entry& entry = _entries[_next++];
        if (entry.note == nullptr) {
            Queue(entry.phase, entry.finger, entry.position);
            continue;
        }
        Gesture& gesture = _gestures[static_cast<size_t>(entry.gesture)];
        if (gesture.skipped) {
            continue;
        }
        const Data::NoteType type = entry.note->CurrentData().Type;
        // A tap, drag or flick whose note another touch already took is left out, so it cannot reach a later note.
        if (entry.hits && type != Data::NoteType::Hold && (entry.note->IsPreJudged || entry.note->IsJudged)) {
            // A flick's finger has already landed by the time its hit is due, so it must be lifted
            // here; a tap's has not. Marking the gesture as skipped makes its later samples fall
            // through the check above.
            if (gesture.down) {
                Queue(TouchPhase::Ended, entry.finger, gesture.last);
                gesture.down = false;
            }
            gesture.skipped = true;
            continue;
        }
        if (entry.phase == TouchPhase::Ended || entry.phase == TouchPhase::Canceled) {
            if (gesture.down) {
                // The lift uses the last queued position instead of a new judge point, so a track
                // that has moved meanwhile adds no movement to the release.
                Queue(entry.phase, entry.finger, gesture.last);
                gesture.down = false;
            }
            continue;
        }
        // Posing is done at most once per call, and only when a landing or move tied to a note is
        // due. Script samples never reach this point.
        if (!posed) {
            PoseAt(clock);
            posed = true;
        }
        const Engine::Vector2 point = JudgePoint(*entry.note);
        // The offset is added to a freshly computed judge point, so a flick's move also follows
        // any motion of its track since the landing. The sum is kept for the later lift.
        gesture.last = Engine::Vector2(point.x + entry.offset.x, point.y + entry.offset.y);
        gesture.down = true;
        Queue(entry.phase, entry.finger, gesture.last);
    }
}

} // namespace ORVANE::Gameplay::Replay
