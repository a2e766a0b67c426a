/*
 * Turns judgement events into the score record and the texts on screen. Start makes the record for
 * the chart's note count and subscribes to the judgement manager; from then on each event updates
 * the record first and the display second. Once the record has as many judgements as notes,
 * CheckForLastNote picks the completion and its video. OnDestroy ends the subscription.
 */
#include "gameplay/managers/ScoreManager.h"

#include <cmath>
#include <cstdio>

#include "data/chart/ChartData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "gameplay/managers/JudgementManager.h"
#include "gameplay/managers/LevelManager.h"
#include "services/global/GlobalSettings.h"

namespace ORVANE::Gameplay::Managers {

using Data::Records::ScoreRecord;

Engine::Color ScoreManager::ComboColor(ScoreRecord::ComboState state) {
    switch (state) {
    case ScoreRecord::ComboState::AllPrecise:
        return Engine::Color(0.59f, 0.99f, 1.0f, 1.0f);
    case ScoreRecord::ComboState::FullCombo:
        return Engine::Color(0.49f, 0.60f, 0.96f, 1.0f);
    default:
        return Engine::Color(0.69f, 0.75f, 0.82f, 1.0f);
    }
}

std::string ScoreManager::AccuracyText(float accuracy) {
    // An accuracy of 0.03125 gives 3.125 percent, then 312.5 hundredths, which round to 312 and
    // print as "3.12%". Rounding before snprintf leaves it no tie to decide.
    const double percent = static_cast<double>(accuracy) * 100.0;
    // Ties go to the even hundredth (the default rounding mode of nearbyint).
    const double rounded = std::nearbyint(percent * 100.0) / 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", rounded);
    return text;
}

void ScoreManager::OnAwake() {
    if (scoreText) {
        scoreText->SetText("0000000");
    }
    if (comboText) {
        comboText->SetText("0");
    }
}

void ScoreManager::Start() {
    // In a duplicate instance, or without a level, the record stays null and the handler 0, so
    // OnNoteJudged and OnDestroy have nothing to do.
    if (!LevelManager::HasLevel() || Instance() != this) {
        return;
    }
    _record = std::make_shared<ScoreRecord>(LevelManager::LevelData()->UsingChart->NoteCount);
    // The callback captures this, so it must be removed before the object goes; OnDestroy does so
    // with the id kept here, where 0 means not subscribed.
    _handler = JudgementManager::OnNoteJudged().Add(
        [this](Data::NoteType type, HitAccuracy accuracy) { OnNoteJudged(type, accuracy); });
}

void ScoreManager::OnDestroy() {
    if (_handler != 0) {
        JudgementManager::OnNoteJudged().Remove(_handler);
        _handler = 0;
    }
}

void ScoreManager::OnNoteJudged(Data::NoteType /*type*/, HitAccuracy accuracy) {
    if (_record == nullptr) {
        return;
    }
    _record->AddScoreRecord(accuracy);
    const int combo = _record->ToCombo(false);
    if (scoreText) {
        scoreText->SetText(_record->ToString());
    }
    if (comboText) {
        comboText->SetText(std::to_string(combo));
        Engine::Color color = ComboColor(_record->ToComboState());
        // Only the hue follows the combo state; the alpha the text has at this moment is kept.
        color.a = comboText->color().a;
        comboText->SetColor(color);
    }
    if (accText) {
        accText->SetText(AccuracyText(_record->ToAccuracy()));
    }
    if (comboAnim) {
        comboAnim->Play(accuracy == HitAccuracy::Precise || accuracy == HitAccuracy::Great ? "ComboAdd" : "ComboFail",
                        -1, 0.0f);
    }
    if (!_isCompleted) {
        CheckForLastNote();
    }
}

void ScoreManager::CheckForLastNote() {
    if (_record == nullptr || _record->JudgedNoteCount() < _record->NoteCount) {
        return;
    }
    Completion completion = Completion::None;
    std::shared_ptr<Engine::VideoClip> clip;
    switch (_record->ToComboState()) {
    case ScoreRecord::ComboState::AllClear:
        completion = Completion::AllClear;
        clip = completeAnimAc;
        break;
    case ScoreRecord::ComboState::FullCombo:
        completion = Completion::FullCombo;
        clip = completeAnimFc;
        break;
    case ScoreRecord::ComboState::AllPrecise:
        completion = Completion::AllPrecise;
        clip = completeAnimAp;
        break;
    default:
        break;
    }
    // The clip is set before the grade is checked, and is null when the combo state matches none
    // of the three cases.
    if (completeAnimPlayer) {
        completeAnimPlayer->SetClip(clip);
    }
    if (completion == Completion::None || _record->ToResultLevel() <= ScoreRecord::ResultLevel::A) {
        return;
    }
    if (completeAnimPlayer && clip != nullptr) {
        if (completeMusicSource) {
            completeMusicSource->SetVolume(Global::GlobalSettings::CurrentSettings().MusicVolume);
        }
        // Rewinding and releasing the render target come before the object is activated, so
        // playback begins at frame 0.
        completeAnimPlayer->SetFrame(0);
        if (const auto& target = completeAnimPlayer->targetTexture()) {
            target->Release();
        }
        completeAnimPlayer->gameObject()->SetActive(true);
        completeAnimPlayer->Play();
    }
    // Recorded even when there is no player or clip, so CompletionShown does not depend on the
    // video. The flag keeps later judgements from running the check again.
    _completion = completion;
    _isCompleted = true;
}

} // namespace ORVANE::Gameplay::Managers
