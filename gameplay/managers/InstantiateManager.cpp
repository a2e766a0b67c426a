/*
 * Turns a chart into the objects of a level. Init makes all the track objects, hands them to the
 * level and to JudgementManager, then gives each track its notes and its movement parent.
 * Storyboard pictures and double-flick partners come last, because both need the tracks or notes
 * to be in place. Indexes carry the links throughout: a track's place in the chart is its place in
 * the level's list and in the judgement tables.
 */
#include "gameplay/managers/InstantiateManager.h"

#include <map>
#include <memory>
#include <vector>

#include "data/chart/ChartData.h"
#include "data/chart/TrackData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "gameplay/controls/ClickControl.h"
#include "gameplay/controls/DFlickControl.h"
#include "gameplay/controls/DragControl.h"
#include "gameplay/controls/FlickControl.h"
#include "gameplay/controls/HoldControl.h"
#include "gameplay/controls/StoryboardTextureControl.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/managers/JudgementManager.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/StoryboardManager.h"

namespace ORVANE::Gameplay::Managers {

using Controls::TrackControl;

// The real notes are worked out as all minus fake: 120 notes with 20 fakes print 100. The chart's
// own count is printed beside it, so the two can be compared.
std::string InstantiateManager::BuildLog(int version, int tracks, int notes, int fakeNotes, int chartNoteCount) {
    return "Chart Version : " + std::to_string(version) + "\n" + "Total Tracks : " + std::to_string(tracks) + "\n" +
           "Total Notes(with fake) : " + std::to_string(notes) + "\n" +
           "Total Notes(only real) : " + std::to_string(notes - fakeNotes) + "\n" +
           "Total Notes(only real in chart) : " + std::to_string(chartNoteCount) + "\n" +
           "Total Notes(only fake) : " + std::to_string(fakeNotes) + "\n";
}

// Expects level.Tracks to be filled, as a storyboard may be bound to a track by index.
void InstantiateManager::BuildStoryboards(const Data::ChartData& data, const LevelManager& level,
                                          Engine::Transform* parent) {
    StoryboardManager* manager = StoryboardManager::Instance();
    if (manager == nullptr) {
        return;
    }
    const size_t count = data.Storyboards.size();
    // Every entry starts as null, and each storyboard skipped below stays null, so positions in
    // this list match the chart's storyboard indexes.
    manager->StoryboardControls.assign(count, nullptr);
    const auto& configs = StoryboardManager::CurrentConfigs();
    const auto& textures = StoryboardManager::TextureDict();
    // Stops at the shorter of the two lists, because entry i of the configs describes storyboard i
    // of the chart.
    for (size_t i = 0; i < count && i < configs.size(); ++i) {
        const Data::StoryboardConfig& config = configs[i];
        if (config.ResourceType != Data::StoryboardType::Picture || !config.ResourceName || !sbTextureTemplate) {
            continue;
        }
        const auto texture = textures.find(*config.ResourceName);
        if (texture == textures.end() || data.Storyboards[i] == nullptr) {
            continue;
        }
        auto* control = Engine::Instantiate<Controls::StoryboardTextureControl>(sbTextureTemplate, parent);
        const Data::StoryboardData& storyboard = *data.Storyboards[i];
        control->Init(storyboard, static_cast<int>(i));
        control->InitTexture(texture->second);
        control->gameObject()->SetName("Storyboard - Texture2D - " + std::to_string(i));
        manager->StoryboardControls[i] = control;
        const int bound = storyboard.BindingMovementIndex;
        // A negative index or one past the last track leaves the object under `parent`.
        if (bound >= 0 && bound < static_cast<int>(level.Tracks.size())) {
            control->transform()->SetParent(level.Tracks[static_cast<size_t>(bound)]->transform(), true);
        }
    }
}

void InstantiateManager::Init(const Data::ChartData& data, Engine::Transform* parent) {
    LevelManager* level = LevelManager::Instance();
    // Without a level or a track template nothing is built and nothing is logged.
    if (level == nullptr || !LevelManager::HasLevel() || !trackTemplate) {
        return;
    }
    const auto& chartTracks = data.Tracks;
    const int trackCount = chartTracks ? static_cast<int>(chartTracks->size()) : 0;
    std::vector<TrackControl*> tracks;
    tracks.reserve(static_cast<size_t>(trackCount));
    // All tracks are made before any binding is read, since a track may be bound to one that comes
    // later, such as track 0 to track 3.
    for (int i = 0; i < trackCount; ++i) {
        auto* track = Engine::Instantiate<TrackControl>(trackTemplate, parent);
        track->Init(*(*chartTracks)[static_cast<size_t>(i)], i);
        track->gameObject()->SetName("Track - " + std::to_string(i));
        tracks.push_back(track);
    }
    level->Tracks = tracks;
    // Sizes the judgement tables for the same count as the list just stored, so one index serves
    // both.
    JudgementManager::Init(trackCount);

    int notes = 0;
    int fakes = 0;
    for (int i = 0; i < trackCount; ++i) {
        TrackControl& track = *tracks[static_cast<size_t>(i)];
        const Data::TrackData& trackData = *(*chartTracks)[static_cast<size_t>(i)];
        std::vector<std::unique_ptr<Controls::NoteControl>> controls;
        if (trackData.Notes) {
            controls.reserve(trackData.Notes->size());
            for (const auto& note : *trackData.Notes) {
                switch (note->Type) {
                case Data::NoteType::Drag:
                    controls.push_back(std::make_unique<Controls::DragControl>(*note, track));
                    break;
                case Data::NoteType::DFlick:
                    controls.push_back(std::make_unique<Controls::DFlickControl>(*note, track));
                    break;
                case Data::NoteType::Hold:
                    controls.push_back(std::make_unique<Controls::HoldControl>(*note, track));
                    break;
                case Data::NoteType::Flick:
                    controls.push_back(std::make_unique<Controls::FlickControl>(*note, track));
                    break;
                // Takes click notes and also any type number without a case of its own.
                default:
                    controls.push_back(std::make_unique<Controls::ClickControl>(*note, track));
                    break;
                }
                ++notes;
                // A fake note gets a control like any other and is counted in both numbers.
                if (note->IsFake()) {
                    ++fakes;
                }
            }
        }
        // The controls move into the track, which owns them from here on; the pairing below reads
        // them back through Notes().
        track.SetNotes(std::move(controls));
        const int bound = trackData.BindingMovementIndex;
        // A negative binding means none, and a track bound to itself is skipped as well, both
        // without a warning.
        if (bound >= 0 && bound < trackCount && bound != i) {
            // A binding that would put a track under itself is left out.
            Engine::Transform* target = tracks[static_cast<size_t>(bound)]->transform();
            // With track 0 bound to 1 and track 1 bound to 0, the first pass puts 0 under 1. In
            // the second pass the target 0 is already below 1, so that binding is dropped with a
            // warning.
            if (!target->IsChildOf(track.transform())) {
                track.transform()->SetParent(target, true);
            } else {
                Engine::Debug::LogWarning("Track " + std::to_string(i) + " cannot move with track " +
                                          std::to_string(bound) + ": the bindings form a loop.");
            }
        } else if (bound >= trackCount) {
            Engine::Debug::LogWarning("Track " + std::to_string(i) + " moves with track " + std::to_string(bound) +
                                      ", which does not exist.");
        }
    }

    BuildStoryboards(data, *level, parent);

    // Double flicks pair by key; a third note of a key pairs with the first; unpaired notes point to themselves.
    std::map<int, Controls::DFlickControl*> seen;
    std::vector<Controls::DFlickControl*> all;
    for (TrackControl* track : tracks) {
        for (auto& control : track->Notes()) {
            auto* dflick = dynamic_cast<Controls::DFlickControl*>(control.get());
            if (dflick == nullptr) {
                continue;
            }
            all.push_back(dflick);
            // emplace leaves an existing entry alone, so `it` points to the first note of the key.
            // For A, B and C with one key, A and B pair first, then A and C point to each other
            // while B still points to A. The map spans all tracks, so partners may lie on
            // different ones.
            auto [it, inserted] = seen.emplace(dflick->CurrentData().DFlickKey, dflick);
            if (inserted) {
                dflick->OtherDFlick = nullptr;
            } else {
                it->second->OtherDFlick = dflick;
                dflick->OtherDFlick = it->second;
            }
        }
    }
    // Done after the full pass, since a null partner means "none found" only once every note has
    // been seen.
    for (Controls::DFlickControl* dflick : all) {
        if (dflick->OtherDFlick == nullptr) {
            dflick->OtherDFlick = dflick;
        }
    }
    Engine::Debug::Log(BuildLog(data.Version, trackCount, notes, fakes, data.NoteCount));
}

} // namespace ORVANE::Gameplay::Managers
