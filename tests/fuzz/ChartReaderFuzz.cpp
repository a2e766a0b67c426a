// Feeds arbitrary texts to both chart readers and evaluates whatever chart comes out, at ordinary and odd times.
// A reader may refuse a text, but must never crash, hang, allocate without bound or meet undefined behaviour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "data/chart/ChartUtility.h"
#include "data/chart/GameplayUtility.h"
#include "data/levels/LevelData.h"
#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "gameplay/managers/LevelManager.h"

namespace {

using ORVANE::Data::ChartArray;
using ORVANE::Data::ChartData;
using ORVANE::Data::TrackEvent;
using ORVANE::Utils::ChartUtility;
using ORVANE::Utils::GameplayUtility;

constexpr float kTimes[] = {-20.0f, -10.0f, 0.0f, 0.5f, 1.5f, 60.0f, 9999.0f, INFINITY, NAN};

// Results are stored here so that no evaluation is optimised away.
volatile float gSink;

void Sink(float value) {
    gSink = value;
}

void Evaluate(const ChartArray<TrackEvent>* events) {
    if (events == nullptr) {
        return;
    }
    for (const float t : kTimes) {
        Sink(GameplayUtility::GetValueFromTrackEvent(t, *events, 1));
    }
}

// Everything gameplay asks of a chart each frame.
void Exercise(const std::shared_ptr<ChartData>& chart) {
    if (chart == nullptr) {
        return;
    }
    auto level = std::make_shared<ORVANE::Data::LevelData>();
    level->UsingChart = chart;
    ORVANE::Gameplay::Managers::LevelManager::SetLevelData(level);
    for (const float t : kTimes) {
        Sink(GameplayUtility::GetTimeFromBeat(t, chart->BpmGroups));
        Sink(GameplayUtility::GetBeatFromTime(t, chart->BpmGroups));
    }
    for (const auto& track : *chart->Tracks) {
        for (const auto& layer : *track->EventLayers) {
            for (int kind = 0; kind < ORVANE::Data::EventLayerData::EventRange; ++kind) {
                Evaluate(layer->GetEventByIndex(kind));
            }
            for (const auto& segment : *layer->SpeedEvent) {
                for (const float t : kTimes) {
                    Sink(segment->Duration + GameplayUtility::CalculateDistance(t, *segment));
                }
            }
        }
    }
    for (int kind = 0; kind < ORVANE::Data::CameraData::EventRange; ++kind) {
        Evaluate(chart->Camera.GetEventByIndex(kind));
    }
    for (const auto& storyboard : chart->Storyboards) {
        for (int kind = 0; kind < ORVANE::Data::StoryboardData::EventRange; ++kind) {
            Evaluate(storyboard->GetEventByIndex(kind));
        }
    }
    ORVANE::Gameplay::Managers::LevelManager::SetLevelData(nullptr);
}

template <class Read> void Try(Read read) {
    try {
        Exercise(read());
    } catch (const std::exception&) {
        // A refused text.
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetEchoToStderr(false);
    Engine::PlayerPrefs::UseMemory();
    Engine::Config::Set("StringKey", "0123456789abcdef");
    Engine::Config::Set("StringIV", "fedcba9876543210");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ORVANE::Utils::ChartReadOptions options;
    options.UsingNoteHighlight = size % 2 == 0;
    options.ChartOffsetMs = size % 3 == 0 ? -120 : 40;
    options.GlobalNoteSpeed = size % 5 == 0 ? 1.5f : 1.0f;

    Exercise(ChartUtility::Read(text, options).Chart);
    // The game's entry, with the player's settings and the log.
    Exercise(ChartUtility::ReadChart(text));
    // Texts written with plain digits reach the current-format reader directly, as do the fixtures.
    Try([&] { return std::shared_ptr<ChartData>(ChartUtility::ReadFormatV4(text, options)); });
    Try([&] { return std::shared_ptr<ChartData>(ChartUtility::ChartUtilityObsoleted::ReadFormatV3(text, options)); });
    Try([&] {
        return std::shared_ptr<ChartData>(ChartUtility::Read(ChartUtility::EncodeChartKeyword(text), options).Chart);
    });
    return 0;
}
