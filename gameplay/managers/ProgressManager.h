#pragma once

#include "services/utils/singleton/ComponentSingleton.h"

namespace ORVANE::Gameplay::Managers {

// The song clock: NowTime, seconds on the charts' time axis (0 when the music's first sample plays, negative during
// the lead-in). It is the music sequencer's play time on the native output, sampled once per frame by the level
// manager's loop, so every step of a frame reads the one value.
class ProgressManager : public Utils::Singleton::ComponentSingleton<ProgressManager> {
public:
    static float NowTime();
    static void SetNowTime(float time);

    // Starts the level's sequencer at -|delay| s: the clock runs from there with the audio output.
    static void StartTiming(float delay);
    // Freezes the clock (the sequencer pauses and its sounds stop).
    static void StopTiming();
    // Runs the clock on from the frozen value.
    static void ContinueTiming();
    // NowTime = the sequencer's play time, narrowed to float.
    static void OnUpdate();

protected:
    void OnAwake() override;
};

} // namespace ORVANE::Gameplay::Managers
