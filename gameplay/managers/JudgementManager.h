#pragma once

#include <array>
#include <memory>
#include <vector>

#include "data/chart/NoteType.h"
#include "engine/core/Event.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "gameplay/managers/HitAccuracy.h"
#include "gameplay/managers/TrackTouchMark.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace ORVANE::Data {
class JudgementData;
namespace DataAssets {
class JudgementDataObject;
}
} // namespace ORVANE::Data

namespace ORVANE::Gameplay::Controls {
class NoteControl;
class TrackControl;
} // namespace ORVANE::Gameplay::Controls

namespace ORVANE::Gameplay::Managers {

// Turns each frame's touches into hits on notes: the judgement windows, the judge areas of every track, the touch
// step, the gesture rule and OnNoteJudged, through which every final judgement of a real note leaves the notes.
class JudgementManager : public Utils::Singleton::ComponentSingleton<JudgementManager> {
public:
    using Quad = std::array<Engine::Vector3, 4>;
    using OnNoteJudgedEvent = Engine::Event<Data::NoteType, HitAccuracy>;

    // Scene reference: the windows' data asset.
    std::shared_ptr<Data::DataAssets::JudgementDataObject> judgementData;

    // The windows of the live scene (zero without an asset).
    static float PreciseRange();
    static float GreatRange();
    static float BlurRange();
    static float MissRange();
    static float UpSideRange();
    static float DownSideRange();
    static float JudgeWidth();
    static float JudgeWidthOffset();
    // The windows in use; set from the asset at set-up.
    static const std::shared_ptr<Data::JudgementData>& Windows();
    static void SetWindows(std::shared_ptr<Data::JudgementData> windows);

    static OnNoteJudgedEvent& OnNoteJudged();

    // Sizes the per-track work tables.
    static void Init(int trackCount);
    static std::vector<Quad>& TrackInsidePointsList();
    static std::vector<Quad>& TrackOutsidePointsList();

    // Judges this frame's touches (only while the game is playing).
    void OnUpdate();

    // Whether the screen ray hits the track's inner (`inside`) or outer judge area; for the outer area `distance` is
    // the distance in the world x-y plane from the hit point to the area's centre line (0 for the inner area). A ray
    // parallel to the area, pointing away from it, a degenerate area or any value that is not a number is not in
    // range.
    static bool IsInJudgeRange(int trackIndex, const Engine::Ray& ray, bool inside, float& distance);
    // The gesture rule: whether the touch reaches the note (hitting it when it fits).
    static bool JudgeNote(Controls::NoteControl* note, bool isClick, bool isFlick);

    // One touch (finger ids 0 to 19; others are ignored). `phase` as Engine::TouchPhase.
    static void JudgeTouch(const Engine::Vector3& screenPosition, int phase, float speed, int fingerId);
    // After all touches: clears marks and copies touch and flick state down the judgement bindings.
    static void UpdateBindingTracks();

protected:
    void OnAwake() override;
};

} // namespace ORVANE::Gameplay::Managers
