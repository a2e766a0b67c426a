#pragma once

#include <string>

#include "engine/core/Template.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace Engine {
class Transform;
}

namespace ORVANE::Data {
class ChartData;
}

namespace ORVANE::Gameplay::Managers {

class LevelManager;

// Builds the level once, before the first frame: a track object per chart track, a note control per chart note,
// the storyboard objects whose pictures are loaded, the movement bindings between tracks and the double-flick pairs;
// then logs what it built.
class InstantiateManager : public Utils::Singleton::ComponentSingleton<InstantiateManager> {
public:
    // Scene reference: the template of a track (a TrackControl on its root).
    Engine::Template trackTemplate;
    // The template of a storyboard picture (a StoryboardTextureControl on its root); none in this game's scene, as no
    // storyboard picture is loaded.
    Engine::Template sbTextureTemplate;

    void Init(const Data::ChartData& data, Engine::Transform* parent);

    // The build line for a chart: version, tracks, all notes, real notes, the chart's own count and fake notes.
    static std::string BuildLog(int version, int tracks, int notes, int fakeNotes, int chartNoteCount);

private:
    // The storyboard manager's controls: one entry per chart storyboard, an object where its picture is loaded.
    void BuildStoryboards(const Data::ChartData& data, const LevelManager& level, Engine::Transform* parent);
};

} // namespace ORVANE::Gameplay::Managers
