/*
 * Maps note types, track parts and background types to picture names and fetches them through
 * GetTexture, which caches by name and falls back to the default skin. The names built here are
 * therefore both file names and cache keys. Sprite and Texture2D are included in full because
 * GetTexture's casts need the complete types. UnloadAssets ends the cycle, after which the next
 * request loads again.
 */
#include "data/levels/GameSkinData.h"

#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"

namespace ORVANE::Data {

std::string NoteTypeName(NoteType type) {
    switch (type) {
    case NoteType::Click:
        return "Click";
    case NoteType::Drag:
        return "Drag";
    case NoteType::DFlick:
        return "DFlick";
    case NoteType::Hold:
        return "Hold";
    case NoteType::Flick:
        return "Flick";
    }
    // Reached by a value without a case above; the number keeps the name usable, so a value 9
    // without a case would give "9" and the picture name "Note_9".
    return std::to_string(static_cast<int>(type));
}

std::shared_ptr<Engine::Sprite> GameSkinData::GetNoteTexture(NoteType type, bool isHighLighted) {
    // Hold, highlighted, gives "Note_Hold_HL". If neither skin has that picture the result is
    // null; the plain "Note_Hold" is not tried instead.
    return GetTexture<Engine::Sprite>("Note_" + NoteTypeName(type) + (isHighLighted ? "_HL" : ""));
}

std::array<std::shared_ptr<Engine::Sprite>, 3> GameSkinData::GetHoldTextures() {
    return {GetTexture<Engine::Sprite>("Note_Hold_Body"), GetTexture<Engine::Sprite>("Note_Hold_End"),
            GetTexture<Engine::Sprite>("Note_Hold_Applique")};
}

std::shared_ptr<Engine::Sprite> GameSkinData::GetDFlickLine() {
    return GetTexture<Engine::Sprite>("Note_DFlickLine");
}

std::array<std::shared_ptr<Engine::Sprite>, 6> GameSkinData::GetTrackTextures() {
    return {GetTexture<Engine::Sprite>("Track_Bottom"),  GetTexture<Engine::Sprite>("Track_Body"),
            GetTexture<Engine::Sprite>("Track_Line"),    GetTexture<Engine::Sprite>("Track_Applique"),
            GetTexture<Engine::Sprite>("Track_Light_P"), GetTexture<Engine::Sprite>("Track_Light_G")};
}

std::shared_ptr<Engine::Texture2D> GameSkinData::GetBackGroundApplique(LevelBackGroundType type) {
    // For type number 2 this gives "BG_Applique_2" with bgAppliqueMulti set, and "BG_Applique" for
    // every type without it.
    const std::string name =
        bgAppliqueMulti ? "BG_Applique_" + std::to_string(static_cast<int>(type)) : std::string("BG_Applique");
    return GetTexture<Engine::Texture2D>(name);
}

std::shared_ptr<Engine::Sprite> GameSkinData::GetBackGround(LevelBackGroundType type) {
    return GetTexture<Engine::Sprite>("BG_" + std::to_string(static_cast<int>(type)));
}

void GameSkinData::UnloadAssets() {
    for (auto& [name, asset] : _loadedAssetsDict) {
        // Pictures that were not found are cached as null and have nothing to unload.
        if (asset) {
            Engine::Resources::UnloadAsset(asset.get());
        }
    }
    // Cleared only after the loop, so the map still owns each picture while it is unloaded. This
    // also drops the null entries, so missing pictures are searched for again.
    _loadedAssetsDict.clear();
}

} // namespace ORVANE::Data
