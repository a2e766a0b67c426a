#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {
class MeshRenderer;
class Transform;
} // namespace Engine

namespace ORVANE::Data {
class EventLayerData;
class TrackData;
} // namespace ORVANE::Data

namespace ORVANE::Gameplay::Controls {

class NoteControl;

// One track of the 3-D scene. Each frame it sums its event layers into a transform, a length, an opacity and judge
// area values, shows, hides and tints its meshes, writes its judge quads for the touch judgement and computes how
// far its notes have travelled; later in the frame it updates its notes. It also serves the touch judgement with a
// nearest-note search, a judge-by-time step and per-finger touch flags.
class TrackControl : public Engine::Behaviour {
public:
    static constexpr int kFingerCount = 20;

    TrackControl();
    ~TrackControl() override;

    // The values of this frame, summed (or multiplied) over the layers.
    struct TrackRuntimeData {
        float PosX = 0, PosY = 0, PosZ = 0;
        float RotX = 0, RotY = 0, RotZ = 0;
        float Scale = 1;
        float Alpha = 0;
        float GlobalScale = 1;
        float JudgeScale = 1;
        float JudgeOffset = 0;
        void Reset() { *this = TrackRuntimeData{}; }
        // Adds one layer's values at a time.
        void Accumulate(const Data::EventLayerData& layer, float time);
    };

    // Template references.
    Engine::Ref<Engine::Transform> center;
    Engine::Ref<Engine::Transform> noteTransform;
    Engine::Ref<Engine::MeshRenderer> trackBody;
    Engine::Ref<Engine::MeshRenderer> trackBottom;
    Engine::Ref<Engine::MeshRenderer> trackLine;
    Engine::Ref<Engine::MeshRenderer> trackApplique;

    static int ShaderIdColor();
    static int ShaderIdClip();
    // The judgement windows, forwarded.
    static float UpOffset();
    static float DownOffset();
    static float JudgeWidth();
    static float JudgeWidthOffset();

    void Init(const Data::TrackData& data, int trackIndex);
    // Events, then judge points.
    void UpdateTrack();
    void UpdateTrackEvents();
    void UpdateJudgePoints();
    // Each note's per-frame step, in chart order. Notes whose step provably changes nothing this frame (done and
    // retired behind the clock, or untouched beyond the visible end and outside every window ahead) are passed over.
    void UpdateNotes();

    // The distance travelled by the notes at a time: the sum over the layers' speed segments.
    float GetDistance(float time) const;
    // The hit time of the next note the touch judgement may judge, or the largest float.
    float GetNearestNoteTime() const;
    // Offers the gesture to every note within 0.005 s of `time`.
    void JudgeNoteByTime(float time, bool isClick, bool isFlick);

    const Data::TrackData* CurrentData() const { return _data; }
    int TrackIndex() const { return _trackIndex; }
    std::vector<std::unique_ptr<NoteControl>>& Notes() { return _notes; }
    const std::vector<std::unique_ptr<NoteControl>>& Notes() const { return _notes; }
    void SetNotes(std::vector<std::unique_ptr<NoteControl>> notes);
    Engine::Transform* NoteTransform() const { return noteTransform.get(); }
    bool IsActive() const { return _isActive; }
    int NoteJudgeIndex() const { return _noteJudgeIndex; }

    TrackRuntimeData RuntimeData;
    float NowScale = 10;
    float NowDistance = 0;
    bool IsTouching = false;
    bool IsFlicking = false;
    std::array<bool, kFingerCount> IsFingerTouchings{};

private:
    void SetMeshesActive(bool active);
    void Tint(Engine::MeshRenderer* renderer, const Engine::Color& color);
    // The first note index from which the notes ahead need no step this frame.
    int FirstIdleNoteAhead() const;

    const Data::TrackData* _data = nullptr;
    int _trackIndex = 0;
    std::vector<std::unique_ptr<NoteControl>> _notes;
    bool _isActive = true;
    int _noteJudgeIndex = 0;
    Engine::MaterialPropertyBlock _materialPropertyBlock;

    // Note-step bookkeeping: notes below _doneIndex are done; notes from _visitedEnd on have had no step since they
    // were last provably idle. Per note from the end: the smallest start distance and local speed of the notes from
    // there on, and whether they all move towards the judge line.
    int _doneIndex = 0;
    int _visitedEnd = 0;
    float _lastNoteTime = 0;
    bool _stepped = false;
    std::vector<float> _suffixMinStart;
    std::vector<float> _suffixMinSpeed;
};

} // namespace ORVANE::Gameplay::Controls
