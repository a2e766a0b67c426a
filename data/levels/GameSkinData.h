#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "data/chart/NoteType.h"
#include "data/levels/LevelBackGroundType.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/resources/Resources.h"

namespace Engine {
class Sprite;
class Texture2D;
} // namespace Engine

namespace ORVANE::Data {

// A game skin: the pictures of tracks, notes and backgrounds under "Skins/" + skinIdentifier, falling back to the
// default skin's, with their placement. Pictures are loaded on first request and cached by name (a missing one is
// cached as missing) until UnloadAssets. Main thread only.
class GameSkinData {
public:
    static constexpr const char* DefaultSkinId = "Default";

    std::string skinIdentifier;
    std::string skinNameLangKey;
    bool bgAppliqueMulti = false; // one background overlay per background type
    float bgAppliqueAlpha = 0;
    float bgAppliqueSpeed = 0;
    Engine::Vector2 trackBottomOffset, trackBottomScale, trackCenterOffset, trackBodyOffset, trackBodyScale,
        trackLineOffset, trackLineScale, trackAppliqueOffset, trackAppliqueScale;
    float trackAppliqueAlpha = 0;
    Engine::Vector2 noteOffset, noteScale, holdCenterOffset, holdCenterScaleFunc, holdBodyOffset, holdBodyScale,
        holdEndOffset, holdEndScale, holdAppliqueOffset, holdAppliqueScale;
    float holdAppliqueAlpha = 0;

    // The picture of that name as a T (Engine::Sprite or Engine::Texture2D): the cached entry, else "Skins/" +
    // skinIdentifier + "/" + name, else "Skins/Default/" + name. Null when missing; a cached entry of the other
    // kind throws Engine::InvalidCastException.
    template <class T> std::shared_ptr<T> GetTexture(const std::string& name) {
        auto it = _loadedAssetsDict.find(name);
        if (it == _loadedAssetsDict.end()) {
            std::shared_ptr<Engine::Object> loaded = Engine::Resources::Load<T>("Skins/" + skinIdentifier + "/" + name);
            if (!loaded) {
                loaded = Engine::Resources::Load<T>(std::string("Skins/") + DefaultSkinId + "/" + name);
            }
            it = _loadedAssetsDict.emplace(name, std::move(loaded)).first;
        }
        if (!it->second) {
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(it->second);
        if (!typed) {
            throw Engine::InvalidCastException("GameSkinData: \"" + name + "\" was loaded as another kind of asset.");
        }
        return typed;
    }

    // "Note_<type>" or, highlighted, "Note_<type>_HL".
    std::shared_ptr<Engine::Sprite> GetNoteTexture(NoteType type, bool isHighLighted);
    // "Note_Hold_Body", "Note_Hold_End", "Note_Hold_Applique".
    std::array<std::shared_ptr<Engine::Sprite>, 3> GetHoldTextures();
    std::shared_ptr<Engine::Sprite> GetDFlickLine();
    // "Track_Bottom", "Track_Body", "Track_Line", "Track_Applique", "Track_Light_P", "Track_Light_G".
    std::array<std::shared_ptr<Engine::Sprite>, 6> GetTrackTextures();
    // The texture "BG_Applique_<type number>" when bgAppliqueMulti, else "BG_Applique".
    std::shared_ptr<Engine::Texture2D> GetBackGroundApplique(LevelBackGroundType type);
    // "BG_<type number>".
    std::shared_ptr<Engine::Sprite> GetBackGround(LevelBackGroundType type);
    // Unloads every cached picture and empties the cache.
    void UnloadAssets();

    // The cached names (for inspection).
    const std::map<std::string, std::shared_ptr<Engine::Object>>& LoadedAssets() const { return _loadedAssetsDict; }

private:
    std::map<std::string, std::shared_ptr<Engine::Object>> _loadedAssetsDict;
};

// The name of a note type as the skins and vibration tables use it ("Click" ... "Flick"); the number otherwise.
std::string NoteTypeName(NoteType type);

} // namespace ORVANE::Data
