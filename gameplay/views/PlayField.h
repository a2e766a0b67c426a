#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/chart/NoteType.h"
#include "engine/core/Template.h"

namespace Engine {
class Material;
class Mesh;
class Sprite;
} // namespace Engine

namespace ORVANE::Data {
class GameSkinData;
namespace DataAssets {
struct HitEffectData;
}
} // namespace ORVANE::Data

namespace ORVANE::Gameplay::Views {

// The look of the play field, from a game skin: the materials of tracks and notes (each a skin picture through the
// "Orvane/UnlitTransparent" shader, so "_Color", "_Clip" and "_MainTex" come from per-renderer property blocks) and
// the templates of a track and of the five note views. One instance serves a scene; its materials are shared by
// every copy of its templates.
class PlayField {
public:
    explicit PlayField(std::shared_ptr<Data::GameSkinData> skin);

    // A track: the track control with its body and applique (stretched with the track's scale), bottom, judge line
    // with its glow, and the parent of its note views.
    Engine::Template TrackTemplate();
    // The view of a note type (a type outside the list looks like a click).
    Engine::Template NoteTemplate(Data::NoteType type);

    // A hit effect: the control on the root and its sheet on a quad child ("Orvane/HitEffect", one material per
    // effect, the frame through the renderer's property block), drawn over the notes.
    static Engine::Template HitEffectTemplate(const Data::DataAssets::HitEffectData& effect);

    // The skin picture's material (made once).
    std::shared_ptr<Engine::Material> MaterialOf(const std::string& picture, float alpha = 1.0f);
    // The background of a background type (index 0 normal, 1 hyper) and the tempo-pulsed overlay material.
    std::shared_ptr<Engine::Sprite> BackGround(int type);
    std::shared_ptr<Engine::Material> BackGroundAppliqueMaterial();

private:
    std::shared_ptr<Data::GameSkinData> _skin;
    std::map<std::string, std::shared_ptr<Engine::Material>> _materials;
};

} // namespace ORVANE::Gameplay::Views
