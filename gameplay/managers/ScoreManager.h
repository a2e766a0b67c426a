#pragma once

#include <memory>

#include "data/chart/NoteType.h"
#include "data/records/ScoreRecord.h"
#include "engine/core/Object.h"
#include "gameplay/managers/HitAccuracy.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace Engine {
class AudioSource;
struct Color;
class VideoClip;
class VideoPlayer;
namespace UI {
class Animator;
class Text;
} // namespace UI
} // namespace Engine

namespace ORVANE::Gameplay::Managers {

// Keeps the score record of the level being played and shows score, combo and accuracy while playing. It counts
// every final judgement announced by the judgement manager, and stops counting when it is destroyed, so a restart
// or the next level never counts into an old record.
class ScoreManager : public Utils::Singleton::ComponentSingleton<ScoreManager> {
public:
    // What the completion check found once every note was judged.
    enum class Completion { None, AllPrecise, FullCombo, AllClear };

    // Scene references.
    Engine::Ref<Engine::UI::Text> scoreText;
    Engine::Ref<Engine::UI::Text> comboText;
    Engine::Ref<Engine::UI::Text> comboName;
    Engine::Ref<Engine::UI::Text> accText;
    Engine::Ref<Engine::UI::Text> autoPlayText;
    Engine::Ref<Engine::UI::Animator> comboAnim;
    // The completion video over the game, by combo state, and the source of its sound.
    Engine::Ref<Engine::VideoPlayer> completeAnimPlayer;
    std::shared_ptr<Engine::VideoClip> completeAnimAp;
    std::shared_ptr<Engine::VideoClip> completeAnimFc;
    std::shared_ptr<Engine::VideoClip> completeAnimAc;
    Engine::Ref<Engine::AudioSource> completeMusicSource;

    const std::shared_ptr<Data::Records::ScoreRecord>& CurrentScoreRecord() const { return _record; }
    // The completion shown (at most once per play, when every note is judged with grade S or better).
    Completion CompletionShown() const { return _completion; }

    void OnNoteJudged(Data::NoteType type, HitAccuracy accuracy);
    void CheckForLastNote();

    // The combo text's colour for a combo state.
    static Engine::Color ComboColor(Data::Records::ScoreRecord::ComboState state);
    // The accuracy text of a record: percent, two decimals rounded half to even.
    static std::string AccuracyText(float accuracy);

protected:
    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Data::Records::ScoreRecord> _record;
    int _handler = 0;
    bool _isCompleted = false;
    Completion _completion = Completion::None;
};

} // namespace ORVANE::Gameplay::Managers
