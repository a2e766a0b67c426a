#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}
namespace ORVANE::Data {
class CharacterConfigData;
}

namespace ORVANE::Global {

// The catalogue of playable characters: every character asset under "Characters/[ INFO ]", ordered by charIndex,
// and the selected character, kept in the preference store under "Selected_Character_Key". Also finds each
// character's pictures under "Characters/" + identifier. Main thread only.
class CharacterSystem {
public:
    static constexpr const char* PrefsKey = "Selected_Character_Key";

    // Builds the catalogue once and repairs the stored selection (a missing or unknown one becomes the first
    // character). Throws Engine::InvalidOperationException without characters and Engine::ArgumentException for two
    // characters with one identifier; the catalogue then stays empty.
    static void Init();
    // Selects and stores the character; an unknown identifier selects the first one. Does not run Init.
    static void SelectCharacter(const std::string& key);
    // Runs Init when needed. The character at the index, or the first one at or past the end; a negative index
    // throws Engine::ArgumentOutOfRangeException.
    static std::shared_ptr<Data::CharacterConfigData> GetConfigByIndex(int index);
    // Runs Init when needed. The character of the identifier, or the first one.
    static std::shared_ptr<Data::CharacterConfigData> GetConfigById(const std::string& id);

    // The pictures "Characters/<id>/Main", "/Pause", "/DescriptionSquare", "/Switch_On" or "/Switch_Off"; null for an
    // identifier outside the catalogue (before Init, every one) or a missing picture.
    static std::shared_ptr<Engine::Sprite> GetMainTexture(const std::string& id);
    static std::shared_ptr<Engine::Sprite> GetPauseTexture(const std::string& id);
    static std::shared_ptr<Engine::Sprite> GetDescriptionSquareTexture(const std::string& id);
    static std::shared_ptr<Engine::Sprite> GetSwitchTexture(const std::string& id, bool isOn);

    static const std::vector<std::shared_ptr<Data::CharacterConfigData>>& CharacterData();
    static const std::map<std::string, std::shared_ptr<Data::CharacterConfigData>>& CharacterDict();
    static bool IsInited();
    static const std::string& CurrentCharacterId();
};

} // namespace ORVANE::Global
