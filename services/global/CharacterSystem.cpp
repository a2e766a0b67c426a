/*
 * Loads the character assets into a shared state that holds them twice, as a sorted list for
 * lookup by index and as a map for lookup by identifier. Init fills that state and settles the
 * selection against the preference store. The two GetConfig methods run Init themselves, while the
 * plain accessors, the picture getters and SelectCharacter work on whatever is loaded. Config
 * lookups and the selection fall back to the first character of the sorted list, so the sort order
 * also decides the default.
 */
#include "services/global/CharacterSystem.h"

#include <algorithm>

#include "data/levels/CharacterConfigObject.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "services/global/OrvPrefs.h"

namespace ORVANE::Global {
namespace {

using Data::CharacterConfigData;

struct CharacterState {
    std::vector<std::shared_ptr<CharacterConfigData>> characters;
    std::map<std::string, std::shared_ptr<CharacterConfigData>> dict;
    bool inited = false;
    std::string currentId;
};

CharacterState& State() {
    static CharacterState& state = Engine::StaticReset::MakeState<CharacterState>("ORVANE::Global::CharacterSystem");
    return state;
}

const std::shared_ptr<CharacterConfigData>& First(const CharacterState& state) {
    // Outside Init, this can throw only when SelectCharacter runs before Init has succeeded.
    if (state.characters.empty()) {
        throw Engine::InvalidOperationException(
            "CharacterSystem: there is no character (no character data asset under \"Characters/[ INFO ]\").");
    }
    return state.characters.front();
}

std::shared_ptr<Engine::Sprite> Picture(const std::string& id, const std::string& name) {
    // Only identifiers in the catalogue become part of a resource path.
    if (!State().dict.contains(id)) {
        return nullptr;
    }
    return Engine::Resources::Load<Engine::Sprite>("Characters/" + id + "/" + name);
}

} // namespace

void CharacterSystem::Init() {
    CharacterState& state = State();
    if (state.inited) {
        return;
    }
    std::vector<std::shared_ptr<CharacterConfigData>> characters;
    for (const auto& asset :
         Engine::Resources::LoadAll<Data::DataAssets::CharacterConfigObject>("Characters/[ INFO ]")) {
        characters.push_back(asset->CurrentData());
    }
    // Stable, so characters with equal charIndex keep the order they were loaded in: indexes 2, 1,
    // 1 become the two 1s in load order, then 2.
    std::stable_sort(characters.begin(), characters.end(),
                     [](const auto& a, const auto& b) { return a->charIndex < b->charIndex; });
    std::map<std::string, std::shared_ptr<CharacterConfigData>> dict;
    for (const auto& character : characters) {
        if (!dict.emplace(character->charIdentifier, character).second) {
            throw Engine::ArgumentException("An item with the same key has already been added. Key: " +
                                            character->charIdentifier);
        }
    }
    // Everything is prepared in a separate object and moved over last; a throw on the way leaves
    // inited false, so the next call tries again.
    CharacterState next;
    next.characters = std::move(characters);
    next.dict = std::move(dict);
    // Taken before the preferences are touched, so an empty catalogue throws without changing the
    // stored selection.
    const std::string firstId = First(next)->charIdentifier;
    if (!OrvPrefs::HasKey(PrefsKey) || !next.dict.contains(OrvPrefs::GetString(PrefsKey, ""))) {
        OrvPrefs::SetString(PrefsKey, firstId);
    }
    next.currentId = OrvPrefs::GetString(PrefsKey, firstId);
    next.inited = true;
    state = std::move(next);
}

void CharacterSystem::SelectCharacter(const std::string& key) {
    CharacterState& state = State();
    const std::string id = state.dict.contains(key) ? key : First(state)->charIdentifier;
    state.currentId = id;
    OrvPrefs::SetString(PrefsKey, id);
}

std::shared_ptr<CharacterConfigData> CharacterSystem::GetConfigByIndex(int index) {
    // Checked before the cast below, which would turn -1 into a huge index and hand back the first
    // character instead of throwing.
    if (index < 0) {
        throw Engine::ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the "
                                                  "size of the collection. (Parameter 'index')");
    }
    Init();
    const CharacterState& state = State();
    // With four characters, index 3 is the last one and index 4 already gives the first.
    if (static_cast<std::size_t>(index) >= state.characters.size()) {
        return First(state);
    }
    return state.characters[static_cast<std::size_t>(index)];
}

std::shared_ptr<CharacterConfigData> CharacterSystem::GetConfigById(const std::string& id) {
    Init();
    const CharacterState& state = State();
    const auto it = state.dict.find(id);
    return it != state.dict.end() ? it->second : First(state);
}

std::shared_ptr<Engine::Sprite> CharacterSystem::GetMainTexture(const std::string& id) {
    return Picture(id, "Main");
}

std::shared_ptr<Engine::Sprite> CharacterSystem::GetPauseTexture(const std::string& id) {
    return Picture(id, "Pause");
}

std::shared_ptr<Engine::Sprite> CharacterSystem::GetDescriptionSquareTexture(const std::string& id) {
    return Picture(id, "DescriptionSquare");
}

std::shared_ptr<Engine::Sprite> CharacterSystem::GetSwitchTexture(const std::string& id, bool isOn) {
    return Picture(id, std::string("Switch_") + (isOn ? "On" : "Off"));
}

const std::vector<std::shared_ptr<CharacterConfigData>>& CharacterSystem::CharacterData() {
    return State().characters;
}

const std::map<std::string, std::shared_ptr<CharacterConfigData>>& CharacterSystem::CharacterDict() {
    return State().dict;
}

bool CharacterSystem::IsInited() {
    return State().inited;
}

const std::string& CharacterSystem::CurrentCharacterId() {
    return State().currentId;
}

} // namespace ORVANE::Global
