/*
 * Holds the song time in one static value that OnUpdate refreshes from the music sequencer and
 * NowTime hands out. Starting, stopping and continuing act on the sequencer alone, so their effect
 * reaches the value with the next OnUpdate. Without a sequencer these calls do nothing and the
 * last value stays.
 */
#include "gameplay/managers/ProgressManager.h"

#include <cmath>

#include "audio/SampleSequencer.h"
#include "engine/core/StaticReset.h"
#include "gameplay/managers/LevelManager.h"

namespace ORVANE::Gameplay::Managers {
namespace {

float& Now() {
    static float& now = Engine::StaticReset::MakeState<float>("ORVANE::Gameplay::Managers::ProgressManager::NowTime",
                                                              [](float& value) { value = -3.0f; });
    return now;
}

} // namespace

float ProgressManager::NowTime() {
    return Now();
}

void ProgressManager::SetNowTime(float time) {
    Now() = time;
}

void ProgressManager::OnAwake() {
    // Back to the lead-in value, so that the previous level's last time is not read before the
    // first OnUpdate.
    Now() = -3.0f;
}

void ProgressManager::StartTiming(float delay) {
    if (auto* sequencer = LevelManager::MusicSequencer()) {
        // The sign of delay does not matter: 3 and -3 both start the sequencer at -3 s.
        sequencer->Play(-std::fabs(static_cast<double>(delay)));
    }
}

void ProgressManager::StopTiming() {
    if (auto* sequencer = LevelManager::MusicSequencer()) {
        sequencer->Pause();
    }
}

void ProgressManager::ContinueTiming() {
    if (auto* sequencer = LevelManager::MusicSequencer()) {
        sequencer->Resume();
    }
}

void ProgressManager::OnUpdate() {
    if (auto* sequencer = LevelManager::MusicSequencer()) {
        Now() = static_cast<float>(sequencer->PlayTimeRaw());
    }
}

} // namespace ORVANE::Gameplay::Managers
