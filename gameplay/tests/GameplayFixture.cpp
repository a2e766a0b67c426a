/*
 * Writes hand-made tracks, notes and events as chart text, has the game's own reader turn it into
 * chart data, and runs that in the real game scene. Play drives a LevelRun until the song is over,
 * while Start loads the scene itself and stops after one frame, so that a test can set the clock
 * and look at single tracks. Both wrap the chart with LevelOf. SetUp loads the audio that TearDown
 * unloads, and Screen and TrackAt need a level that is already running.
 */
#include "gameplay/tests/GameplayFixture.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/SceneManager.h"
#include "gameplay/GameScene.h"

namespace ORVANE::Gameplay::Testing {
namespace {

// %g keeps six significant digits: 2.0005 is written in full, but 12.34567 becomes 12.3457.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

// Writes the header, the tracks, the notes track by track, then the events. Each count goes out
// before the records it counts, so it has to be worked out first.
std::string ChartText::Text() const {
    int notes = 0;
    for (const auto& t : _tracks) {
        for (const auto& n : t.notes) {
            // Bit 0 of the attribute marks a fake note. The header counts real notes only, whereas
            // the count in front of each track's notes includes the fakes.
            notes += (n.attribute & 1) == 0 ? 1 : 0;
        }
    }
    std::string text = "#4\n! 0\n@,? " + std::to_string(notes) + "\n^? 1\n^ 0 " + Number(_bpm) + "\n";
    text += ":? " + std::to_string(_tracks.size()) + "\n";
    for (size_t i = 0; i < _tracks.size(); ++i) {
        const Track& t = _tracks[i].track;
        text += ": " + std::to_string(i) + " " + std::to_string(t.bindingMovement) + " " +
                std::to_string(t.bindingEvent) + " " + Number(t.bindingEventOffset) + " " +
                std::to_string(t.bindingJudgement) + " 0 0\n";
    }
    for (size_t i = 0; i < _tracks.size(); ++i) {
        const auto& entry = _tracks[i];
        text += ",? " + std::to_string(i) + " " + std::to_string(entry.notes.size()) + "\n";
        for (const Note& n : entry.notes) {
            text += ", " + std::to_string(i) + " " + std::to_string(n.type) + " " + Number(n.beat) + " " +
                    Number(n.hold) + " " + std::to_string(n.key) + " " + std::to_string(n.num) + " 1 1 " +
                    std::to_string(n.attribute) + " -1 0 " + Number(n.x) + " 0\n";
        }
    }
    for (size_t i = 0; i < _tracks.size(); ++i) {
        const auto& entry = _tracks[i];
        // The layer count is the highest layer named plus one, and at least 1: a single event on
        // layer 2 gives three layers, two of them empty.
        int layers = 1;
        for (const Event& e : entry.events) {
            layers = std::max(layers, e.layer + 1);
        }
        text += "[? " + std::to_string(i) + " " + std::to_string(layers) + "\n";
        for (int layer = 0; layer < layers; ++layer) {
            for (int kind = 0; kind < 12; ++kind) {
                // Events are gathered by layer and kind, since each such group has its own count
                // line. Within a group they keep the order in which they were added, and a kind
                // outside 0 to 11 is not written.
                std::vector<Event> events;
                for (const Event& e : entry.events) {
                    if (e.layer == layer && e.kind == kind) {
                        events.push_back(e);
                    }
                }
                if (events.empty()) {
                    continue;
                }
                text += "]? " + std::to_string(i) + " " + std::to_string(layer) + " " + std::to_string(kind) + " " +
                        std::to_string(events.size()) + "\n";
                for (const Event& e : events) {
                    text += "] " + std::to_string(i) + " " + std::to_string(layer) + " " + std::to_string(kind) + " " +
                            Number(e.startBeat) + " " + Number(e.endBeat) + " " + Number(e.startValue) + " " +
                            Number(e.endValue) + " " + std::to_string(e.ease) + " 0 1 -1\n";
                }
            }
        }
    }
    return text;
}

std::shared_ptr<Data::ChartData> ChartText::Read() const {
    std::shared_ptr<Data::ChartData> chart =
        Utils::ChartUtility::ReadChart(Utils::ChartUtility::EncodeChartKeyword(Text()));
    // EXPECT and not ASSERT, because ASSERT cannot be used in a method that returns a value; after
    // a failure the caller receives the null chart.
    EXPECT_NE(chart, nullptr) << Text();
    return chart;
}

Engine::Vector2 PointAt(float x) {
    // Half the screen height, 540 pixels, covers 10 * tan(30°) = 5.77 units, so one unit is about
    // 93.5 pixels. PointAt(4) lies near x = 1334.
    const float pixelsPerUnit = 540.0f / (10.0f * std::tan(30.0f * 3.14159265f / 180.0f));
    return Engine::Vector2(960.0f + x * pixelsPerUnit, 540.0f);
}

void ExpectJudgements(const Replay::LevelRun& run, const std::vector<Expected>& expected) {
    const auto& got = run.Judgements();
    // Stops before the loop when the sizes differ, as the loop indexes both lists.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("judgement " + std::to_string(i));
        EXPECT_EQ(got[i].track, expected[i].track);
        EXPECT_EQ(got[i].note, expected[i].note);
        EXPECT_EQ(got[i].accuracy, expected[i].accuracy);
        EXPECT_NEAR(got[i].time, expected[i].time, 1e-4);
    }
}

void GameplayFixture::SetUp() {
    Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
    Engine::PlayerPrefs::UseMemory();
    Data::DataAssets::ContentAssets::RegisterAll();
    // PointAt has the centre of this size, 960 and 540, built in; the two must change together.
    Engine::Screen::SetSize(1920, 1080);
    Engine::Screen::SetDpi(160);
    Tolvex::Audio::TolAudio::LoadForEngine();
}

void GameplayFixture::TearDown() {
    Tolvex::Audio::TolAudio::UnloadForEngine();
}

std::shared_ptr<Data::LevelData> GameplayFixture::LevelOf(std::shared_ptr<Data::ChartData> chart) {
    auto level = std::make_shared<Data::LevelData>();
    level->identifier = "Fixture";
    level->musicName = "Fixture";
    level->isDebug = true;
    level->levelHarder = Data::LevelHarder::Easy;
    level->UsingLevelHarder = Data::LevelHarder::Easy;
    level->levelDifficulty.assign(5, 1.0f);
    level->UsingChart = std::move(chart);
    return level;
}

// No samples and an empty list are different things: std::nullopt plays the perfect touches, an
// empty vector touches nothing.
std::unique_ptr<Replay::LevelRun> GameplayFixture::Play(const ChartText& chart,
                                                        std::optional<std::vector<Replay::TouchSample>> samples) {
    auto run = std::make_unique<Replay::LevelRun>(LevelOf(chart.Read()), nullptr, std::move(samples));
    run->Run([this] { host.Step(); }, true);
    return run;
}

void GameplayFixture::LeaveGameScene() {
    if (Managers::LevelManager::Instance() == nullptr) {
        return;
    }
    Engine::SceneManager::Register("Between Levels", [] {});
    Engine::SceneManager::LoadScene("Between Levels");
    // The step carries out the scene change, so the old scene is gone before Start sets new level
    // data.
    host.Step();
}

// The order matters: leave the old scene, set the level, finish preparing it, and only then load
// the scene that uses it. A failed ASSERT leaves Start alone, and the calling test goes on.
void GameplayFixture::Start(const ChartText& chart) {
    LeaveGameScene();
    Managers::LevelManager::SetLevelData(LevelOf(chart.Read()));
    auto prepare = Managers::LevelManager::PrepareBeforeGame();
    ASSERT_TRUE(StepUntilDone(prepare));
    GameScene::Register();
    Engine::SceneManager::LoadScene(GameScene::kName);
    host.Step();
    ASSERT_TRUE(Managers::LevelManager::HasLevel());
}

Engine::Vector2 GameplayFixture::Screen(const Engine::Vector3& world) {
    const Engine::Vector3 screen = Managers::LevelManager::GameCamera()->WorldToScreenPoint(world);
    return Engine::Vector2(screen.x, screen.y);
}

Controls::TrackControl& GameplayFixture::TrackAt(int index) {
    // at() throws for an index out of range, and also for a negative one, which the cast turns
    // into a huge number.
    return *Managers::LevelManager::Instance()->Tracks.at(static_cast<size_t>(index));
}

} // namespace ORVANE::Gameplay::Testing
