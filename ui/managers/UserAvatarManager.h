#pragma once

#include <nlohmann/ordered_map.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace ORVANE::GameUI::Global::Managers {

// The player avatars: the catalogue of avatar keys and their name keys (the text resource "User/Avatars/list", one
// "KEY NAMEKEY" per line), which avatars are unlocked and which one is in use (both in the encrypted preference
// store), their pictures ("User/Avatars/" + key) and translated names. Avatars whose key begins with "N" or "Q" are
// free; the others are unlocked one by one (gift codes). Main thread.
class UserAvatarManager {
public:
    // Avatar key -> name key, in catalogue order.
    using Catalogue = nlohmann::ordered_map<std::string, std::string>;

    static constexpr const char* DefaultAvatarKey = "N001";
    // The store keys: the cipher texts of "User_Avatar_Key" and "User_Avatar_Unlocked", so the plain names never
    // appear in the store.
    static const std::string& AvatarPrefsKey();
    static const std::string& UnlockedPrefsKey();

    // Reads the catalogue and the unlocked list; called once at start-up.
    static void Init();

    static bool IsAvatarUnlocked(const std::string& key);
    // The chosen avatar, read from the store each time; "N001" when the stored one is unknown or locked.
    static std::string GetUsingKey();
    static std::shared_ptr<Engine::Sprite> GetUsingAvatar();
    // The picture of an avatar, or the placeholder picture "监修中" when it has none.
    static std::shared_ptr<Engine::Sprite> GetAvatar(const std::string& id);
    // Stores the key as the chosen avatar when it is known and unlocked, else stores "N001".
    static void SetUsingAvatar(const std::string& key);
    // Adds a catalogue key to the unlocked list and stores the list (also when it was there already).
    static void SetAvatarUnlocked(const std::string& key);
    // The translated name ("avatar.name." + name key); an unknown key gives the name of "N001".
    static std::string GetAvatarName(const std::string& key);

    static const std::vector<std::string>& UnlockedKeys();
    static void SetUnlockedKeys(std::vector<std::string> keys);
    static const Catalogue& AvatarDict();
    static void SetAvatarDict(Catalogue dict);

    // The catalogue read from a text: blank lines skipped, a line without a space skipped with a warning, a later
    // line of the same key replacing the earlier one's name key.
    static Catalogue ReadCatalogue(const std::string& text);
};

} // namespace ORVANE::GameUI::Global::Managers
