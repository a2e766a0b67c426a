/*
 * Answers which avatars exist, which are unlocked and which one is in use. Init fills a static
 * state with the catalogue from a text resource and the unlocked list from the preference store;
 * the other calls look keys up in that state, while the chosen key is read from the store each
 * time. Until the catalogue is filled every key is unknown, so reading the choice gives the
 * default and setting one stores the default. IsAvatarUnlocked guards both directions of the
 * choice.
 */
#include "ui/managers/UserAvatarManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

#include "engine/core/Debug.h"
#include "engine/core/JsonRead.h"
#include "engine/core/StaticReset.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"
#include "services/global/OrvPrefs.h"
#include "services/language/LanguageManager.h"
#include "services/utils/tools/StringEncryptor.h"
#include "services/utils/tools/StringHelper.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::GameUI::Global::Managers {
namespace {

using ORVANE::Global::OrvPrefs;
using Utils::Tools::StringEncryptor;
using Utils::Tools::StringHelper;
using Utils::Tools::UnicodeText;

constexpr const char* kCatalogue = "User/Avatars/list";
constexpr const char* kPlaceholder = "监修中";
// Returned as a name only when the catalogue lacks the default avatar too.
constexpr const char* kMissingText = "<UNKNOWN>";

// The unlocked list may hold keys that the catalogue does not know; they are kept but do not count
// as unlocked.
struct AvatarState {
    std::vector<std::string> unlocked;
    UserAvatarManager::Catalogue dict;
};

AvatarState& State() {
    static AvatarState& state =
        Engine::StaticReset::MakeState<AvatarState>("ORVANE::GameUI::Global::Managers::UserAvatarManager");
    return state;
}

// Strips ASCII blanks from both ends. This also removes the "\r" that stays on a line when a text
// with "\r\n" endings is split at "\n".
std::string Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Case matters here, and an empty key is not free.
bool IsFree(const std::string& key) {
    return key.starts_with('N') || key.starts_with('Q');
}

// The unlocked list from its stored text: the cipher text of a compact JSON array of keys.
std::vector<std::string> ReadUnlocked(const std::string& stored) {
    std::string plain = stored;
    // Blank text means nothing was stored and is not decrypted. Text that cannot be decrypted ends
    // as an empty list without a log entry, unlike decrypted text of the wrong shape, which is
    // reported below.
    if (!UnicodeText::IsNullOrWhiteSpace(plain) && !StringEncryptor::TryDecrypt(plain, plain)) {
        plain.clear();
    }
    if (UnicodeText::IsNullOrWhiteSpace(plain)) {
        return {};
    }
    const nlohmann::json json = Engine::ParseJsonOrDiscard(plain);
    // Every item is checked first because get() below throws on an item that is not a string. An
    // empty array passes and gives an empty list.
    const bool listOfTexts =
        json.is_array() && std::all_of(json.begin(), json.end(), [](const auto& item) { return item.is_string(); });
    if (!listOfTexts) {
        Engine::Debug::LogError("UserAvatarManager: the unlocked avatar list stored under \"" +
                                UserAvatarManager::UnlockedPrefsKey() +
                                "\" is not a JSON array of texts; no avatar counts as unlocked.");
        return {};
    }
    return json.get<std::vector<std::string>>();
}

} // namespace

// Encrypted once and then reused. The stored value is found again only if Encrypt gives the same
// text for the same name in every run.
const std::string& UserAvatarManager::AvatarPrefsKey() {
    static const std::string key = StringEncryptor::Encrypt("User_Avatar_Key");
    return key;
}

const std::string& UserAvatarManager::UnlockedPrefsKey() {
    static const std::string key = StringEncryptor::Encrypt("User_Avatar_Unlocked");
    return key;
}

// The line "N001 first" becomes the entry "N001" -> "first". When a key comes again, it keeps its
// first position in the order and takes the later name key.
UserAvatarManager::Catalogue UserAvatarManager::ReadCatalogue(const std::string& text) {
    Catalogue dict;
    for (const std::string& line : StringHelper::FastSplit(text, "\n", true)) {
        if (UnicodeText::IsNullOrWhiteSpace(line)) {
            continue;
        }
        std::array<std::string, 2> fields;
        if (StringHelper::FastSplitTo(line, " ", fields, false) == 0) {
            Engine::Debug::LogWarning("UserAvatarManager: the avatar catalogue line \"" + Trim(line) +
                                      "\" has no space between a key and a name key; it is skipped.");
            continue;
        }
        dict[Trim(fields[0])] = Trim(fields[1]);
    }
    return dict;
}

// Replaces both parts of the state. Problems with the catalogue are logged but do not stop the
// unlocked list from being read.
void UserAvatarManager::Init() {
    AvatarState& state = State();
    if (const auto asset = Engine::Resources::Load<Engine::TextAsset>(kCatalogue)) {
        state.dict = ReadCatalogue(asset->text());
        // The catalogue holds its own copies of the strings by now, so the text resource can go.
        Engine::Resources::UnloadAsset(asset.get());
    } else {
        state.dict.clear();
        Engine::Debug::LogError(std::string("UserAvatarManager: the avatar catalogue \"") + kCatalogue +
                                "\" is missing.");
    }
    // The default key is the fallback for the avatar in use and for names, so its absence is
    // reported here at the start.
    if (state.dict.count(DefaultAvatarKey) == 0) {
        Engine::Debug::LogError(std::string("UserAvatarManager: the avatar catalogue has no default avatar \"") +
                                DefaultAvatarKey + "\".");
    }
    state.unlocked = ReadUnlocked(OrvPrefs::GetString(UnlockedPrefsKey(), ""));
}

// The catalogue is asked first, so even a key with a free prefix, say "N999", is locked when no
// catalogue line names it.
bool UserAvatarManager::IsAvatarUnlocked(const std::string& key) {
    const AvatarState& state = State();
    if (state.dict.count(key) == 0) {
        return false;
    }
    return IsFree(key) || std::find(state.unlocked.begin(), state.unlocked.end(), key) != state.unlocked.end();
}

std::string UserAvatarManager::GetUsingKey() {
    std::string key = OrvPrefs::GetString(AvatarPrefsKey(), DefaultAvatarKey);
    // The fallback is only returned, not stored: a stored choice that is locked now takes effect
    // again once its avatar is unlocked.
    return IsAvatarUnlocked(key) ? key : DefaultAvatarKey;
}

std::shared_ptr<Engine::Sprite> UserAvatarManager::GetUsingAvatar() {
    return GetAvatar(GetUsingKey());
}

// Asks neither the catalogue nor the unlocked list, so locked avatars can be pictured too.
std::shared_ptr<Engine::Sprite> UserAvatarManager::GetAvatar(const std::string& id) {
    if (auto sprite = Engine::Resources::Load<Engine::Sprite>("User/Avatars/" + id)) {
        return sprite;
    }
    return Engine::Resources::Load<Engine::Sprite>(kPlaceholder);
}

// A key that is refused still overwrites the earlier choice, with the default.
void UserAvatarManager::SetUsingAvatar(const std::string& key) {
    OrvPrefs::SetString(AvatarPrefsKey(), IsAvatarUnlocked(key) ? key : DefaultAvatarKey);
}

void UserAvatarManager::SetAvatarUnlocked(const std::string& key) {
    AvatarState& state = State();
    // An unknown key returns before the write, so neither the list nor the store changes.
    if (state.dict.count(key) == 0) {
        return;
    }
    if (std::find(state.unlocked.begin(), state.unlocked.end(), key) == state.unlocked.end()) {
        state.unlocked.push_back(key);
    }
    // The whole list is written, for example ["A001","A002"] before encryption, which is the form
    // ReadUnlocked turns back into a list. Keys the catalogue no longer has are written along with
    // the rest.
    OrvPrefs::SetString(UnlockedPrefsKey(), StringEncryptor::Encrypt(nlohmann::json(state.unlocked).dump()));
}

std::string UserAvatarManager::GetAvatarName(const std::string& key) {
    const AvatarState& state = State();
    auto found = state.dict.find(key);
    if (found == state.dict.end()) {
        // An unknown key borrows the default avatar's entry; the second test below covers a
        // catalogue without that one.
        found = state.dict.find(DefaultAvatarKey);
    }
    if (found == state.dict.end()) {
        return kMissingText;
    }
    return Language::LanguageManager::Translate("avatar.name." + found->second);
}

const std::vector<std::string>& UserAvatarManager::UnlockedKeys() {
    return State().unlocked;
}

// Changes memory only. The store keeps its old list until the next SetAvatarUnlocked with a
// catalogue key writes everything, these keys included.
void UserAvatarManager::SetUnlockedKeys(std::vector<std::string> keys) {
    State().unlocked = std::move(keys);
}

const UserAvatarManager::Catalogue& UserAvatarManager::AvatarDict() {
    return State().dict;
}

// Unlike Init, this does not check that the default avatar is present.
void UserAvatarManager::SetAvatarDict(Catalogue dict) {
    State().dict = std::move(dict);
}

} // namespace ORVANE::GameUI::Global::Managers
