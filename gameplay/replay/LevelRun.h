#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gameplay/replay/JudgementLog.h"
#include "gameplay/replay/TouchReplay.h"
#include "gameplay/replay/TouchScript.h"

namespace Engine {
class AudioClip;
}

namespace ORVANE::Data {
class LevelData;
namespace Records {
class ScoreRecord;
}
} // namespace ORVANE::Data

namespace ORVANE::Gameplay::Replay {

// One level played through the real game scene with a touch replay, as a player would: the music is prepared,
// "GameScene" is loaded, and each frame's touches go through the engine's input, until the song is over and the
// game-over wait has passed (the notes still open at the song's end are missed during it).
//
// With a headless host the touches of a frame are queued by a host step hook, after the output clock has moved for
// that frame, so they meet exactly the clock the frame reads; other hosts call DeliverComing in their step, once the
// output clock has moved and before the frame runs.
class LevelRun {
public:
    // `samples`: a touch script; none plays the perfect touches of the chart.
    LevelRun(std::shared_ptr<Data::LevelData> level, std::shared_ptr<Engine::AudioClip> music,
             std::optional<std::vector<TouchSample>> samples);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // Runs `step` (one engine frame) until the level is over, or until `afterFrame` (called after each frame)
    // answers false. Throws std::runtime_error when the music does not load or the scene does not start the level.
    void Run(const std::function<void()>& step, bool headless, const std::function<bool()>& afterFrame = nullptr);

    // The clock the coming frame will read, once play has started.
    static std::optional<double> ComingClock();
    // Queues the touches due at the coming frame's clock.
    void DeliverComing();

    const std::shared_ptr<Data::Records::ScoreRecord>& Record() const { return _record; }
    const std::vector<JudgementLog::Judgement>& Judgements() const { return _log.Judgements(); }

private:
    void Deliver(double clock);

    std::shared_ptr<Data::LevelData> _level;
    std::shared_ptr<Engine::AudioClip> _music;
    std::optional<std::vector<TouchSample>> _samples;
    std::optional<TouchReplay> _replay;
    JudgementLog _log;
    std::shared_ptr<Data::Records::ScoreRecord> _record;
    int _hook = 0;
};

} // namespace ORVANE::Gameplay::Replay
