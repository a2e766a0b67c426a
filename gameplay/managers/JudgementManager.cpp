/*
 * Decides which tracks each touch reaches and passes the touch on to their notes. OnUpdate clears
 * the touch flags, sends every touch through JudgeTouch, then lets UpdateBindingTracks hand the
 * flags down the binding chains. JudgeTouch picks the tracks under the finger with IsInJudgeRange,
 * adds the bound ones and calls JudgeNoteByTime on those that win. The work lists live in one
 * static record that Init must size for the level first, as its lists are indexed by track number.
 */
#include "gameplay/managers/JudgementManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/chart/NoteData.h"
#include "data/chart/TrackData.h"
#include "data/levels/JudgementData.h"
#include "data/levels/JudgementDataObject.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "gameplay/controls/NoteControl.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/StateManager.h"

namespace ORVANE::Gameplay::Managers {
namespace {

using Controls::TrackControl;

// `inside`, `outside`, `marks`, `touched` and `visited` have one entry per track. `selected` and
// `selectedDistances` run by candidate instead, and only the entries below the running count of
// the current touch are valid.
struct Tables {
    std::shared_ptr<Data::JudgementData> windows;
    JudgementManager::OnNoteJudgedEvent onNoteJudged;
    std::vector<JudgementManager::Quad> inside;
    std::vector<JudgementManager::Quad> outside;
    std::vector<TrackTouchMark> marks;
    std::vector<int> selected;
    std::vector<float> selectedDistances;
    std::vector<char> touched;
    // Stamps that stop a binding walk at a track it has already visited.
    std::vector<unsigned> visited;
    unsigned stamp = 0;
};

Tables& Shared() {
    static Tables& tables = Engine::StaticReset::MakeState<Tables>("ORVANE::Gameplay::Managers::JudgementManager");
    return tables;
}

// Gives a default-made set of windows while none is set, so the range getters need no null test.
const Data::JudgementData& Windows() {
    static const Data::JudgementData none;
    const auto& windows = Shared().windows;
    return windows ? *windows : none;
}

std::vector<TrackControl*>* LevelTracks() {
    LevelManager* level = LevelManager::Instance();
    return level != nullptr ? &level->Tracks : nullptr;
}

int BindingJudgementIndex(const TrackControl& track) {
    const Data::TrackData* data = track.CurrentData();
    return data != nullptr ? data->BindingJudgementIndex : -1;
}

// A new walk: every track counts as not visited.
unsigned NewWalk(Tables& tables) {
    // Raising the stamp makes all older visits stale without clearing the list for each walk. When
    // the counter wraps to 0, the value of a track never visited, the list is cleared and counting
    // restarts at 1.
    if (++tables.stamp == 0) {
        std::fill(tables.visited.begin(), tables.visited.end(), 0u);
        tables.stamp = 1;
    }
    return tables.stamp;
}

bool Finite(const Engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

float JudgementManager::PreciseRange() {
    // The Managers:: prefix picks the free function with its fallback; a bare Windows() would be
    // the static member, whose pointer may be null.
    return Managers::Windows().preciseRange;
}
float JudgementManager::GreatRange() {
    return Managers::Windows().greatRange;
}
float JudgementManager::BlurRange() {
    return Managers::Windows().blurRange;
}
float JudgementManager::MissRange() {
    return Managers::Windows().missRange;
}
float JudgementManager::UpSideRange() {
    return Managers::Windows().UpSideRange();
}
float JudgementManager::DownSideRange() {
    return Managers::Windows().DownSideRange();
}
float JudgementManager::JudgeWidth() {
    return Managers::Windows().JudgeWidth();
}
float JudgementManager::JudgeWidthOffset() {
    return Managers::Windows().JudgeWidthOffset();
}

const std::shared_ptr<Data::JudgementData>& JudgementManager::Windows() {
    return Shared().windows;
}

void JudgementManager::SetWindows(std::shared_ptr<Data::JudgementData> windows) {
    Shared().windows = std::move(windows);
}

JudgementManager::OnNoteJudgedEvent& JudgementManager::OnNoteJudged() {
    return Shared().onNoteJudged;
}

std::vector<JudgementManager::Quad>& JudgementManager::TrackInsidePointsList() {
    return Shared().inside;
}

std::vector<JudgementManager::Quad>& JudgementManager::TrackOutsidePointsList() {
    return Shared().outside;
}

void JudgementManager::OnAwake() {
    if (Instance() == this && judgementData != nullptr) {
        Shared().windows = judgementData->CurrentData();
    }
}

void JudgementManager::Init(int trackCount) {
    Tables& tables = Shared();
    // A negative count is taken as 0, which leaves every list empty.
    const auto n = static_cast<size_t>(std::max(trackCount, 0));
    tables.inside.assign(n, Quad{});
    tables.outside.assign(n, Quad{});
    tables.marks.assign(n, TrackTouchMark::None);
    // Bindings may add every track once more as a candidate.
    tables.selected.assign(2 * n, 0);
    tables.selectedDistances.assign(2 * n, 0.0f);
    tables.touched.assign(n, 0);
    tables.visited.assign(n, 0u);
    tables.stamp = 0;
}

void JudgementManager::OnUpdate() {
    if (!LevelManager::HasLevel() || !StateManager::IsPlaying()) {
        return;
    }
    std::vector<TrackControl*>* tracks = LevelTracks();
    if (tracks == nullptr) {
        return;
    }
    // Cleared once per frame, because the touches and bindings below only ever set these flags.
    // IsFingerTouchings is left alone: it lasts across frames until its finger ends.
    for (TrackControl* track : *tracks) {
        track->IsTouching = false;
        track->IsFlicking = false;
    }
    for (const Engine::Touch& touch : Engine::Input::touches()) {
        // The time is held to at least 0.01, which avoids a division by zero and caps the speed of
        // very short steps: a move of 20 in 0.001 counts as 2000, not 20000.
        const float speed = touch.deltaPosition.magnitude() / std::max(touch.deltaTime, 0.01f);
        JudgeTouch(Engine::Vector3(touch.position.x, touch.position.y, 0), static_cast<int>(touch.phase), speed,
                   touch.fingerId);
    }
    // Runs after the last touch, when the flags it hands on are complete.
    UpdateBindingTracks();
}

// Works in three steps: find the touched tracks whose next note is earliest, add the tracks bound
// to touched ones, then judge either all Inside candidates or the single nearest Outside one.
void JudgementManager::JudgeTouch(const Engine::Vector3& screenPosition, int phase, float speed, int fingerId) {
    if (fingerId < 0 || fingerId >= TrackControl::kFingerCount) {
        return;
    }
    std::vector<TrackControl*>* tracksPtr = LevelTracks();
    Engine::Camera* camera = LevelManager::GameCamera();
    if (tracksPtr == nullptr || camera == nullptr) {
        return;
    }
    std::vector<TrackControl*>& tracks = *tracksPtr;
    Tables& tables = Shared();
    // The level's list and the tables are sized separately, so the shorter one sets the limit.
    const size_t trackCount = std::min(tracks.size(), tables.marks.size());
    const Engine::Ray ray = camera->ScreenPointToRay(screenPosition);
    const auto touchPhase = static_cast<Engine::TouchPhase>(phase);
    const bool ended = touchPhase == Engine::TouchPhase::Ended || touchPhase == Engine::TouchPhase::Canceled;
    // The threshold grows with the screen's density: at 400 dpi it is 40 pixels per second, a
    // tenth of an inch.
    const bool isFlick = touchPhase == Engine::TouchPhase::Moved && speed >= Engine::Screen::dpi() / 10.0f;
    const bool isClick = touchPhase == Engine::TouchPhase::Began;
    float best = std::numeric_limits<float>::max();
    int count = 0;
    for (size_t t = 0; t < trackCount; ++t) {
        TrackControl& track = *tracks[t];
        tables.marks[t] = TrackTouchMark::None;
        // A touch that ends releases its finger on every track and judges nothing.
        if (ended) {
            track.IsFingerTouchings[static_cast<size_t>(fingerId)] = false;
            continue;
        }
        float distance = 0.0f;
        if (IsInJudgeRange(static_cast<int>(t), ray, false, distance)) {
            track.IsTouching = true;
            track.IsFingerTouchings[static_cast<size_t>(fingerId)] = true;
            tables.touched[t] = 1;
            const float nearest = track.GetNearestNoteTime();
            // Times within 0.001 count as equal. With a best of 2.000, a track at 1.990 takes over
            // and empties the list, one at 2.0005 joins it, and one at 2.010 stays out.
            if (static_cast<double>(best) - 0.001 > static_cast<double>(nearest)) {
                best = nearest;
                count = 0;
            }
            if (static_cast<double>(nearest) <= static_cast<double>(best) + 0.001) {
                float unused = 0.0f;
                tables.selected[static_cast<size_t>(count)] = static_cast<int>(t);
                tables.selectedDistances[static_cast<size_t>(count)] = distance;
                // The first test used the wider outside area; this one asks whether the hit also
                // lies in the narrower inside area, which gives the track priority further down.
                tables.marks[t] = IsInJudgeRange(static_cast<int>(t), ray, true, unused) ? TrackTouchMark::Inside
                                                                                         : TrackTouchMark::Outside;
                ++count;
            }
        }
        // The finger's flag outlasts the range test, so a track keeps being marked after the
        // finger has slid off it, until the touch ends.
        if (track.IsFingerTouchings[static_cast<size_t>(fingerId)]) {
            track.IsFlicking = true;
        }
    }
    if (ended) {
        return;
    }
    // Judgement bindings: a touched track also reaches the tracks down its chain.
    for (size_t j = 0; j < trackCount; ++j) {
        if (tables.touched[j] == 0) {
            continue;
        }
        // Each start track gets its own walk, and the stamps end it in a loop: with 0 bound to 1
        // and 1 bound to 0, it stops on coming back to 0. It also stops at a track already Inside.
        const unsigned walk = NewWalk(tables);
        tables.visited[j] = walk;
        int k = BindingJudgementIndex(*tracks[j]);
        while (k >= 0 && static_cast<size_t>(k) < trackCount &&
               tables.marks[static_cast<size_t>(k)] != TrackTouchMark::Inside &&
               tables.visited[static_cast<size_t>(k)] != walk) {
            const auto uk = static_cast<size_t>(k);
            tables.visited[uk] = walk;
            // Tested before the mark is changed, so a track marked during the scan gets no second
            // slot. No distance is stored for an added track, as distances are compared only when
            // no candidate is Inside.
            if (tables.marks[uk] == TrackTouchMark::None && static_cast<size_t>(count) < tables.selected.size()) {
                tables.selected[static_cast<size_t>(count)] = k;
                ++count;
            }
            // A bound track counts as Inside wherever the ray went, so it is judged ahead of any
            // Outside candidate.
            tables.marks[uk] = TrackTouchMark::Inside;
            // All judged tracks get one common time, so an earlier note on a bound track lowers
            // it: 2.0 and 1.8 give 1.8.
            best = std::min(best, tracks[uk]->GetNearestNoteTime());
            k = BindingJudgementIndex(*tracks[uk]);
        }
    }
    if (count == 0) {
        return;
    }
    // One Inside candidate is enough to rule out all the Outside ones, and then every Inside track
    // is judged, not just one.
    bool anyInside = false;
    for (int i = 0; i < count; ++i) {
        if (tables.marks[static_cast<size_t>(tables.selected[static_cast<size_t>(i)])] == TrackTouchMark::Inside) {
            anyInside = true;
            break;
        }
    }
    if (anyInside) {
        for (int i = 0; i < count; ++i) {
            const auto t = static_cast<size_t>(tables.selected[static_cast<size_t>(i)]);
            if (tables.marks[t] == TrackTouchMark::Inside) {
                tracks[t]->JudgeNoteByTime(best, isClick, isFlick);
            }
        }
        return;
    }
    // With Outside candidates only, a single track is judged: the one whose centre line is closest
    // to the hit. On equal distances the earlier candidate wins.
    int nearest = 0;
    for (int i = 1; i < count; ++i) {
        if (tables.selectedDistances[static_cast<size_t>(i)] < tables.selectedDistances[static_cast<size_t>(nearest)]) {
            nearest = i;
        }
    }
    tracks[static_cast<size_t>(tables.selected[static_cast<size_t>(nearest)])]->JudgeNoteByTime(best, isClick, isFlick);
}

void JudgementManager::UpdateBindingTracks() {
    std::vector<TrackControl*>* tracksPtr = LevelTracks();
    if (tracksPtr == nullptr) {
        return;
    }
    std::vector<TrackControl*>& tracks = *tracksPtr;
    Tables& tables = Shared();
    const size_t trackCount = std::min(tracks.size(), tables.marks.size());
    // Marks and touched flags are reset here, at the end of the frame's touches.
    std::fill(tables.marks.begin(), tables.marks.end(), TrackTouchMark::None);
    std::fill(tables.touched.begin(), tables.touched.end(), 0);
    // A chain is walked from every track, so the order of the indexes does not matter. With 2
    // bound to 1 and 1 bound to 0, a touch on 2 reaches both in the walk from 2, though those from
    // 0 and 1 found nothing to pass on.
    for (size_t i = 0; i < trackCount; ++i) {
        const unsigned walk = NewWalk(tables);
        size_t c = i;
        tables.visited[c] = walk;
        int k = BindingJudgementIndex(*tracks[c]);
        while (k >= 0 && static_cast<size_t>(k) < trackCount && tables.visited[static_cast<size_t>(k)] != walk) {
            const auto uk = static_cast<size_t>(k);
            tables.visited[uk] = walk;
            if (tracks[c]->IsTouching) {
                tracks[uk]->IsTouching = true;
            }
            if (tracks[c]->IsFlicking) {
                tracks[uk]->IsFlicking = true;
            }
            // The walk moves on, so the next link gets the flags this track has just received.
            c = uk;
            k = BindingJudgementIndex(*tracks[c]);
        }
    }
}

// Cuts the ray with the plane of the track's area, then tests the hit in the track's local space.
// `distance` is worked out for the outside area only and stays 0 for the inside one.
bool JudgementManager::IsInJudgeRange(int trackIndex, const Engine::Ray& ray, bool inside, float& distance) {
    distance = 0.0f;
    Tables& tables = Shared();
    std::vector<TrackControl*>* tracks = LevelTracks();
    if (tracks == nullptr || trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks->size() ||
        static_cast<size_t>(trackIndex) >= tables.inside.size()) {
        return false;
    }
    const TrackControl& track = *(*tracks)[static_cast<size_t>(trackIndex)];
    const Quad& p = (inside ? tables.inside : tables.outside)[static_cast<size_t>(trackIndex)];
    const Engine::Vector3 origin = ray.origin();
    Engine::Vector3 direction = ray.direction();
    const float length = direction.magnitude();
    // Written as a negated comparison so that a value that is not a number fails too; the tests
    // below do the same.
    if (!(length >= 1e-5f) || !Finite(origin)) {
        return false;
    }
    direction = direction / length;
    // The first three corners fix the plane; the fourth is used only for the centre line.
    const Engine::Vector3 normal = Engine::Vector3::Cross(p[1] - p[0], p[2] - p[0]);
    const float normalLength = normal.magnitude();
    if (!(normalLength > 1e-6f) || !Finite(p[0]) || !Finite(p[3])) {
        return false;
    }
    // The cosine of the angle between the ray and the normal; near 0 the division below would blow
    // up.
    const float facing = Engine::Vector3::Dot(direction, normal) / normalLength;
    if (!(std::fabs(facing) > 1e-6f)) {
        return false; // parallel to the area's plane (or not a number)
    }
    // The distance along the ray to the plane. From the origin along (0, 0, 1) to a plane at z =
    // 10 with normal (0, 0, 5), it is 50 / 5 / 1 = 10.
    const float along = Engine::Vector3::Dot(p[0] - origin, normal) / normalLength / facing;
    if (!(along >= 0.0f)) {
        return false; // the area lies behind the ray
    }
    const Engine::Vector3 hit = origin + direction * along;
    const Engine::Vector3 local = track.transform()->InverseTransformPoint(hit);
    // A judge width of 1.5, a scale of 2 and a width offset of 0.5 give half widths of 3 inside
    // and 3.5 outside.
    const float halfWidth = JudgeWidth() * track.RuntimeData.JudgeScale + (inside ? 0.0f : JudgeWidthOffset());
    const float offset = track.RuntimeData.JudgeOffset;
    // A negative half width would swap the two sides, so they are put in order here.
    const float left = std::min(offset - halfWidth, offset + halfWidth);
    const float right = std::max(offset - halfWidth, offset + halfWidth);
    const float bottom = DownSideRange();
    const float top = track.NowScale + UpSideRange();
    if (!(right > left) || !(top > bottom)) {
        return false; // no width or no length
    }
    if (!(local.x >= left && local.x <= right && local.y >= bottom && local.y <= top)) {
        return false;
    }
    if (!inside) {
        // The centre line runs from the middle of edge p0-p3 to the middle of edge p1-p2, and z
        // plays no part in the distance.
        const float ax = (p[0].x + p[3].x) * 0.5f;
        const float ay = (p[0].y + p[3].y) * 0.5f;
        const float bx = (p[1].x + p[2].x) * 0.5f;
        const float by = (p[1].y + p[2].y) * 0.5f;
        const float dx = bx - ax;
        const float dy = by - ay;
        const float lineLength = std::sqrt(dx * dx + dy * dy);
        const float px = hit.x - ax;
        const float py = hit.y - ay;
        // The cross product over the line's length is the distance to the line: from (0, 0) to (0,
        // 4) with a hit at (3, 1), |0 * 1 - 4 * 3| / 4 = 3. A line without length falls back to
        // the distance from its start.
        distance = lineLength > 1e-6f ? std::fabs(dx * py - dy * px) / lineLength : std::sqrt(px * px + py * py);
        if (!std::isfinite(distance)) {
            return false;
        }
    }
    return true;
}

// Applies the gesture to one note by its type and calls HitNote when it fits. For a DFlick the
// result is true even when nothing was hit, so true does not prove a hit.
bool JudgementManager::JudgeNote(Controls::NoteControl* note, bool isClick, bool isFlick) {
    if (note == nullptr) {
        return false;
    }
    const Data::NoteData& data = note->CurrentData();
    switch (data.Type) {
    case Data::NoteType::Click:
    case Data::NoteType::Hold:
        if (!isClick) {
            return false;
        }
        note->HitNote();
        return true;
    case Data::NoteType::Drag:
        // A drag needs neither a click nor a flick: any touch that gets here hits it.
        note->HitNote();
        return true;
    case Data::NoteType::Flick:
        if (!isFlick) {
            return false;
        }
        note->HitNote();
        return true;
    case Data::NoteType::DFlick:
        // DFlickNum is the stage of the note: at 0 a click hits it, at 1 a flick does, and at
        // other values nothing does.
        if (data.DFlickNum == 0 ? isClick : (data.DFlickNum == 1 && isFlick)) {
            note->HitNote();
        }
        return true;
    }
    // A type number outside the list plays as a click.
    if (!isClick) {
        return false;
    }
    note->HitNote();
    return true;
}

} // namespace ORVANE::Gameplay::Managers
