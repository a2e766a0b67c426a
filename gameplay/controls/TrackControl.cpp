/*
 * Evaluates a track's events for the current song time and steps its notes. UpdateTrack sums the
 * event layers into RuntimeData, applies them to the transform and meshes, and from the result
 * writes the judge quads. UpdateNotes relies on the NowScale and NowDistance left by that pass, so
 * it has to come after it in a frame. Two separate indices narrow the work on the notes:
 * _noteJudgeIndex is where touch searches begin, while _doneIndex and _visitedEnd bound the
 * per-frame steps. The early exits in both need the notes in order of hit time.
 */
#include "gameplay/controls/TrackControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/chart/ChartData.h"
#include "data/chart/EventLayerData.h"
#include "data/chart/GameplayUtility.h"
#include "data/chart/TrackData.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Transform.h"
#include "gameplay/controls/NoteControl.h"
#include "gameplay/managers/JudgementManager.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"

namespace ORVANE::Gameplay::Controls {

using Managers::JudgementManager;
using Managers::LevelManager;
using Managers::ProgressManager;
using Utils::GameplayUtility;

// Both are defined here, where NoteControl is a complete type: destroying the vector of unique_ptr
// needs that, and the header only declares the class.
TrackControl::TrackControl() = default;
TrackControl::~TrackControl() = default;

// Offsets, angles and alpha add up from 0; scales multiply from 1, so each fallback is the value
// that changes nothing. Two layers with scales 2 and 0.5 give 1. Reset has to run before the first
// layer of a frame.
void TrackControl::TrackRuntimeData::Accumulate(const Data::EventLayerData& layer, float time) {
    PosX += GameplayUtility::GetValueFromTrackEvent(time, layer.MoveXEvent, 0);
    PosY += GameplayUtility::GetValueFromTrackEvent(time, layer.MoveYEvent, 0);
    PosZ += GameplayUtility::GetValueFromTrackEvent(time, layer.MoveZEvent, 0);
    RotX += GameplayUtility::GetValueFromTrackEvent(time, layer.RotateXEvent, 0);
    RotY += GameplayUtility::GetValueFromTrackEvent(time, layer.RotateYEvent, 0);
    RotZ += GameplayUtility::GetValueFromTrackEvent(time, layer.RotateZEvent, 0);
    Scale *= GameplayUtility::GetValueFromTrackEvent(time, layer.ScaleEvent, 1);
    Alpha += GameplayUtility::GetValueFromTrackEvent(time, layer.AlphaEvent, 0);
    GlobalScale *= GameplayUtility::GetValueFromTrackEvent(time, layer.GlobalScaleEvent, 1);
    JudgeScale *= GameplayUtility::GetValueFromTrackEvent(time, layer.JudgeScaleEvent, 1);
    JudgeOffset += GameplayUtility::GetValueFromTrackEvent(time, layer.JudgeOffsetEvent, 0);
}

int TrackControl::ShaderIdColor() {
    static const int id = Engine::Shader::PropertyToID("_Color");
    return id;
}

int TrackControl::ShaderIdClip() {
    static const int id = Engine::Shader::PropertyToID("_Clip");
    return id;
}

float TrackControl::UpOffset() {
    return JudgementManager::UpSideRange();
}
float TrackControl::DownOffset() {
    return JudgementManager::DownSideRange();
}
float TrackControl::JudgeWidth() {
    return JudgementManager::JudgeWidth();
}
float TrackControl::JudgeWidthOffset() {
    return JudgementManager::JudgeWidthOffset();
}

void TrackControl::Init(const Data::TrackData& data, int trackIndex) {
    // Only the address is kept, so the chart data must outlive the track's use of it.
    _data = &data;
    _trackIndex = trackIndex;
}

void TrackControl::SetNotes(std::vector<std::unique_ptr<NoteControl>> notes) {
    _notes = std::move(notes);
    const size_t n = _notes.size();
    // Entry i holds the minimum over notes i to the end, built backwards from an infinite entry at
    // n. Start distances 5, 9, 7 become 5, 7, 7, infinity. The values never fall as i grows, which
    // the binary search in FirstIdleNoteAhead needs.
    _suffixMinStart.assign(n + 1, std::numeric_limits<float>::infinity());
    _suffixMinSpeed.assign(n + 1, std::numeric_limits<float>::infinity());
    for (size_t i = n; i-- > 0;) {
        const NoteControl& note = *_notes[i];
        // A start distance that is not a number makes the suffix unprovable (min keeps NaN out, so mark it).
        const float start =
            std::isnan(note.StartDistance) ? -std::numeric_limits<float>::infinity() : note.StartDistance;
        // A speed of -1 fails the `speed > 0` test, so neither this note nor an earlier one can be
        // passed over as idle.
        const float speed = std::isnan(note.CurrentData().LocalSpeed) ? -1.0f : note.CurrentData().LocalSpeed;
        _suffixMinStart[i] = std::min(_suffixMinStart[i + 1], start);
        _suffixMinSpeed[i] = std::min(_suffixMinSpeed[i + 1], speed);
    }
    _doneIndex = 0;
    // Starting at the full count makes the first UpdateNotes step every note once, whatever its
    // distance.
    _visitedEnd = static_cast<int>(n);
    _stepped = false;
}

void TrackControl::UpdateTrack() {
    // The events go first: the judge points use the RuntimeData, NowScale and transform they set.
    UpdateTrackEvents();
    UpdateJudgePoints();
}

void TrackControl::UpdateTrackEvents() {
    if (_data == nullptr) {
        return;
    }
    const float t = ProgressManager::NowTime();
    RuntimeData.Reset();
    if (_data->EventLayers) {
        for (const auto& layer : *_data->EventLayers) {
            if (layer) {
                RuntimeData.Accumulate(*layer, t);
            }
        }
    }
    // A bound track lends its event layers, which pile on top of this track's own. Its own binding
    // is not followed, so two tracks bound to each other do not recurse. An index outside the
    // level's tracks counts as no binding.
    const int bound = _data->BindingEventIndex;
    const LevelManager* level = LevelManager::Instance();
    if (bound >= 0 && level != nullptr && bound < static_cast<int>(level->Tracks.size())) {
        const Data::TrackData* other = level->Tracks[static_cast<size_t>(bound)]->CurrentData();
        const auto& chart = LevelManager::LevelData()->UsingChart;
        if (other != nullptr && other->EventLayers && chart != nullptr) {
            // The offset is in beats, so the time is converted to beats, shifted and converted
            // back through the BPM groups. At a steady 120 BPM an offset of 2 reads the other
            // track one second ahead.
            const float shifted = GameplayUtility::GetTimeFromBeat(
                GameplayUtility::GetBeatFromTime(t, chart->BpmGroups) + _data->BindingEventOffset, chart->BpmGroups);
            for (const auto& layer : *other->EventLayers) {
                if (layer) {
                    RuntimeData.Accumulate(*layer, shifted);
                }
            }
        }
    }
    NowScale = RuntimeData.Scale * 10.0f;
    if (trackApplique) {
        trackApplique->GetPropertyBlock(_materialPropertyBlock);
        // The clip grows with the length and stays at 1 from a NowScale of 3.65 on; a NowScale of
        // 2 gives about 0.55.
        _materialPropertyBlock.SetFloat(ShaderIdClip(), std::clamp(NowScale / 3.65f, 0.0f, 1.0f));
        trackApplique->SetPropertyBlock(_materialPropertyBlock);
    }
    const float alpha = std::clamp(RuntimeData.Alpha, 0.0f, 1.0f);
    // The meshes are switched only when visibility changes, with _isActive remembering the last
    // state. A hidden track is not tinted, but the frame that shows it again also tints it.
    if (NowScale <= 0.01f || alpha <= 0.001f) {
        if (_isActive) {
            SetMeshesActive(false);
            _isActive = false;
        }
    } else {
        if (!_isActive) {
            SetMeshesActive(true);
            _isActive = true;
        }
        const float c = IsTouching ? 1.0f : 0.85f;
        const Engine::Color color(c, c, c, alpha);
        Tint(trackBody.get(), color);
        Tint(trackBottom.get(), color);
        Tint(trackLine.get(), color);
        Tint(trackApplique.get(), color);
    }
    Engine::Transform* self = transform();
    self->SetLocalPosition(Engine::Vector3(RuntimeData.PosX, RuntimeData.PosY, RuntimeData.PosZ));
    self->SetLocalRotation(Engine::Quaternion::Euler(RuntimeData.RotX, RuntimeData.RotY, RuntimeData.RotZ));
    self->SetLocalScale(Engine::Vector3(RuntimeData.GlobalScale, RuntimeData.GlobalScale, RuntimeData.GlobalScale));
    if (center) {
        center->SetLocalScale(Engine::Vector3(1, RuntimeData.Scale, 1));
    }
    // This counts the track's own speed events alone; a bound track does not alter how far the
    // notes travel.
    NowDistance = GetDistance(t);
}

void TrackControl::SetMeshesActive(bool active) {
    for (Engine::MeshRenderer* renderer : {trackBody.get(), trackBottom.get(), trackLine.get(), trackApplique.get()}) {
        if (renderer != nullptr) {
            renderer->gameObject()->SetActive(active);
        }
    }
}

void TrackControl::Tint(Engine::MeshRenderer* renderer, const Engine::Color& color) {
    if (renderer == nullptr) {
        return;
    }
    // The block is shared by all the renderers, so it is refilled from this one first. That also
    // keeps the clip value already set on trackApplique.
    renderer->GetPropertyBlock(_materialPropertyBlock);
    _materialPropertyBlock.SetColor(ShaderIdColor(), color);
    renderer->SetPropertyBlock(_materialPropertyBlock);
}

void TrackControl::UpdateJudgePoints() {
    auto& insideList = JudgementManager::TrackInsidePointsList();
    auto& outsideList = JudgementManager::TrackOutsidePointsList();
    const auto index = static_cast<size_t>(_trackIndex);
    if (_trackIndex < 0 || index >= insideList.size() || index >= outsideList.size()) {
        return;
    }
    const float o = RuntimeData.JudgeOffset;
    // This is a half width, measured to either side of the offset. The outside margin is added
    // after JudgeScale and so is not scaled by it: width 1, JudgeScale 2 and margin 0.5 give half
    // widths of 2 and 2.5.
    const float w = JudgeWidth() * RuntimeData.JudgeScale;
    const float bottom = DownOffset();
    const float top = NowScale + UpOffset();
    const Engine::Transform* self = transform();
    auto write = [&](JudgementManager::Quad& quad, float h) {
        quad[0] = self->TransformPoint(Engine::Vector3(o - h, bottom, 0));
        quad[1] = self->TransformPoint(Engine::Vector3(o - h, top, 0));
        quad[2] = self->TransformPoint(Engine::Vector3(o + h, top, 0));
        quad[3] = self->TransformPoint(Engine::Vector3(o + h, bottom, 0));
    };
    write(insideList[index], w);
    write(outsideList[index], w + JudgeWidthOffset());
}

float TrackControl::GetDistance(float time) const {
    float distance = 0.0f;
    if (_data == nullptr || !_data->EventLayers) {
        return distance;
    }
    for (const auto& layer : *_data->EventLayers) {
        if (!layer || GameplayUtility::IsNullOrEmpty(layer->SpeedEvent)) {
            continue;
        }
        const auto& events = *layer->SpeedEvent;
        // The last segment that starts strictly before the time, else the first.
        auto it =
            std::partition_point(events.begin(), events.end(), [time](const auto& e) { return e->StartTime < time; });
        // The events must be sorted by StartTime. With starts 0, 4 and 8, time 4 still picks the
        // segment from 0, and 4.1 picks the one from 4. Earlier segments are not summed here: the
        // chosen one's Duration is added as a distance.
        const auto& segment = it == events.begin() ? events.front() : *(it - 1);
        distance += segment->Duration + GameplayUtility::CalculateDistance(time, *segment);
    }
    return distance;
}

float TrackControl::GetNearestNoteTime() const {
    float best = std::numeric_limits<float>::max();
    const float limit = ProgressManager::NowTime() + JudgementManager::BlurRange();
    for (size_t i = static_cast<size_t>(_noteJudgeIndex); i < _notes.size(); ++i) {
        const NoteControl& note = *_notes[i];
        if (note.IsPreJudged) {
            if (note.IsJudged) {
                continue;
            }
            const auto type = note.CurrentData().Type;
            if (type == Data::NoteType::Click || type == Data::NoteType::Hold) {
                continue;
            }
            // A pre-judged note of another type that is not final yet ends the search, so the
            // notes behind it are not offered; a Click or Hold in that state is just skipped.
            break;
        }
        if (note.IsJudged || note.CurrentData().IsFake()) {
            continue;
        }
        // With notes in hit-time order, the first candidate sets `best` and the next one ends the
        // loop here.
        if (note.HitTime > limit || note.HitTime >= best) {
            break;
        }
        best = note.HitTime;
    }
    return best;
}

void TrackControl::JudgeNoteByTime(float time, bool isClick, bool isFlick) {
    bool leading = true;
    for (size_t i = static_cast<size_t>(_noteJudgeIndex); i < _notes.size(); ++i) {
        NoteControl& note = *_notes[i];
        if (time + 0.005f < note.HitTime) {
            break;
        }
        if (note.HitTime < time - 0.005f) {
            continue;
        }
        const bool took = JudgementManager::JudgeNote(&note, isClick, isFlick);
        // The index follows the unbroken run of notes that took the gesture and rests on the last
        // of them. The first refusal freezes it for this call, so later searches can still reach
        // the refused note.
        if (took && leading) {
            _noteJudgeIndex = static_cast<int>(i);
        } else if (!took) {
            leading = false;
        }
    }
}

// Binary search for the first k at which `idle` holds. It works because hit times and both suffix
// minima do not fall with k, so once a note passes the test all later ones do too.
int TrackControl::FirstIdleNoteAhead() const {
    const int n = static_cast<int>(_notes.size());
    const float limit = ProgressManager::NowTime() + JudgementManager::BlurRange() + 0.01f;
    const float distance = NowDistance;
    const float scale = NowScale;
    // Every note from k on is far ahead in time and, moving towards the line, still beyond the visible end.
    auto idle = [&](int k) {
        if (k >= n) {
            return true;
        }
        const float gap = _suffixMinStart[static_cast<size_t>(k)] - distance;
        const float speed = _suffixMinSpeed[static_cast<size_t>(k)];
        // The smallest gap times the smallest speed is a lower bound for all the notes from k on.
        // At distance 20, speed 2 and NowScale 10, a start of 24 gives 8 and needs steps, while 26
        // gives 12 and is idle.
        return _notes[static_cast<size_t>(k)]->HitTime > limit && gap > 0.0f && speed > 0.0f && gap * speed > scale;
    };
    int lo = _doneIndex;
    int hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (idle(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

void TrackControl::UpdateNotes() {
    const float now = ProgressManager::NowTime();
    if (_stepped && now < _lastNoteTime) {
        // The clock went back: every note may have something to do again.
        _doneIndex = 0;
        _visitedEnd = static_cast<int>(_notes.size());
    }
    _stepped = true;
    _lastNoteTime = now;
    const int idleFrom = FirstIdleNoteAhead();
    // Notes stepped last frame get one more step after turning idle, so that they can give back a
    // view they hold. If the last end was 12 and the idle part now starts at 9, notes up to 11 are
    // stepped and the next frame may stop at 9.
    const int end = std::max(idleFrom, _visitedEnd);
    for (int i = _doneIndex; i < end; ++i) {
        _notes[static_cast<size_t>(i)]->OnUpdate();
    }
    _visitedEnd = std::max(idleFrom, _doneIndex);
    // Checked after the steps, which may have just settled a note. The scan stops at the first
    // unsettled note, so a long hold keeps later settled notes in the loop.
    while (_doneIndex < static_cast<int>(_notes.size()) && _notes[static_cast<size_t>(_doneIndex)]->IsSettled(now)) {
        ++_doneIndex;
    }
    _visitedEnd = std::max(_visitedEnd, _doneIndex);
}

} // namespace ORVANE::Gameplay::Controls
