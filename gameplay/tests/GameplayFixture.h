#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/TolAudio.h"
#include "data/chart/ChartData.h"
#include "data/chart/ChartUtility.h"
#include "data/levels/ContentAssets.h"
#include "data/levels/LevelData.h"
#include "data/records/ScoreRecord.h"
#include "engine/device/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/testing/EngineFixture.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/managers/HitAccuracy.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/replay/LevelRun.h"

namespace ORVANE::Gameplay::Testing {

// The parts of a hand-made chart.
struct ChartTrack {
    int bindingMovement = -1;
    int bindingEvent = -1;
    float bindingEventOffset = 0;
    int bindingJudgement = -1;
};
struct ChartNote {
    int type = 0;
    float beat = 0;
    float hold = 0;
    int key = 0;
    int num = 0;
    int attribute = 0;
    float x = 0;
};
struct ChartEvent {
    int layer = 0;
    int kind = 0;
    float startBeat = 0;
    float endBeat = 0;
    float startValue = 0;
    float endValue = 0;
    int ease = 0;
};

// A current-format chart written with plain digits, built line by line. Beats are seconds at the default 60 bpm.
class ChartText {
public:
    using Track = ChartTrack;
    using Note = ChartNote;
    using Event = ChartEvent;

    explicit ChartText(float bpm = 60) : _bpm(bpm) {}

    // A track with speed 1 and alpha 1 on layer 0 (more layers when events name them).
    int AddTrack(Track track = {}) {
        _tracks.push_back({track, {}, {{0, 8, 0, 0, 1, 1, 0}, {0, 7, 0, 0, 1, 1, 0}}});
        return static_cast<int>(_tracks.size()) - 1;
    }
    ChartText& AddNote(int track, Note note) {
        _tracks[static_cast<size_t>(track)].notes.push_back(note);
        return *this;
    }
    ChartText& AddEvent(int track, Event event) {
        _tracks[static_cast<size_t>(track)].events.push_back(event);
        return *this;
    }
    // Drops the default alpha and speed events of a track.
    ChartText& ClearEvents(int track) {
        _tracks[static_cast<size_t>(track)].events.clear();
        return *this;
    }

    std::string Text() const;
    // The chart as the game reads it (fails the test when it does not read).
    std::shared_ptr<Data::ChartData> Read() const;

private:
    struct TrackEntry {
        Track track;
        std::vector<Note> notes;
        std::vector<Event> events;
    };
    float _bpm;
    std::vector<TrackEntry> _tracks;
};

// The screen point of world (x, 0, 0): the judge line of an unmoved track at x, seen by the unbound camera (at
// (0, 0, -10), a vertical field of view of 60 degrees on 1080 rows).
Engine::Vector2 PointAt(float x);

// One judgement a replay should give: track, note index on it, accuracy, song time of the frame.
struct Expected {
    int track;
    int note;
    Managers::HitAccuracy accuracy;
    float time;
};
// The run's judgements, in order, are the expected ones (times within 1e-4 s).
void ExpectJudgements(const Replay::LevelRun& run, const std::vector<Expected>& expected);

// A headless engine with the bundled content, the manual audio output and a 1920 x 1080 screen at 160 dpi, for
// playing hand-made charts through the real game scene.
class GameplayFixture : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A level holding the chart (no music: the song ends after its last note).
    static std::shared_ptr<Data::LevelData> LevelOf(std::shared_ptr<Data::ChartData> chart);
    // Plays the chart with the samples (none: the perfect touches) until the song is over.
    std::unique_ptr<Replay::LevelRun> Play(const ChartText& chart,
                                           std::optional<std::vector<Replay::TouchSample>> samples);
    // Loads the game scene with the chart and runs its first frame (the clock then reads about -3 s). A game scene
    // still running is left first.
    void Start(const ChartText& chart);
    // Leaves a running game scene for an empty one: a level's data must not be replaced under a scene playing it.
    void LeaveGameScene();

    // The screen point of a world point through the game camera as it stands.
    static Engine::Vector2 Screen(const Engine::Vector3& world);
    static Controls::TrackControl& TrackAt(int index);
};

} // namespace ORVANE::Gameplay::Testing
