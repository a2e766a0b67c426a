/*
 * Fills a chapter from either level assets or finished level records, and builds the translation
 * keys of its title and description. The first constructor asks the level assets for their records
 * at once, so the chapter keeps the shared records and not the assets. The texts are looked up
 * anew on each call, with nothing cached here.
 */
#include "data/levels/ChapterData.h"

#include <cctype>

#include "data/levels/LevelDataObject.h"
#include "services/language/LanguageManager.h"

namespace ORVANE::Data {
namespace {

// Moves two indices inwards past whitespace, then lower-cases what is left: " Chapter_A " gives
// "chapter_a", a blank key gives "". The casts to unsigned char are needed because the cctype
// functions are undefined for negative char values.
std::string KeyStem(const std::string& languageKey) {
    std::size_t begin = 0;
    std::size_t end = languageKey.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(languageKey[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(languageKey[end - 1]))) {
        --end;
    }
    std::string stem = languageKey.substr(begin, end - begin);
    for (char& c : stem) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return stem;
}

} // namespace

ChapterData::ChapterData(std::string id, std::string name, std::string langKey, bool hasDlc, std::string dlc,
                         const std::vector<std::shared_ptr<DataAssets::LevelDataObject>>& levelDataObjects,
                         std::shared_ptr<Global::UnlockLogicGroup> logic)
    : identifier(std::move(id)), languageKey(std::move(langKey)), hasDlc(hasDlc), dlcIdentifier(std::move(dlc)),
      unlockLogics(std::move(logic)), _chapterName(std::move(name)) {
    levelData.reserve(levelDataObjects.size());
    for (const auto& object : levelDataObjects) {
        // A null asset leaves a null entry, so positions still match the input list.
        levelData.push_back(object ? object->CurrentData() : nullptr);
    }
}

ChapterData::ChapterData(std::string id, std::string name, std::string langKey, bool hasDlc, std::string dlc,
                         std::vector<std::shared_ptr<LevelData>> levels)
    : identifier(std::move(id)), languageKey(std::move(langKey)), hasDlc(hasDlc), dlcIdentifier(std::move(dlc)),
      levelData(std::move(levels)), _chapterName(std::move(name)) {}

std::string ChapterData::ChapterTitle() const {
    return Language::LanguageManager::Translate("chapter.title." + KeyStem(languageKey));
}

std::string ChapterData::ChapterDescription() const {
    return Language::LanguageManager::Translate("chapter.description." + KeyStem(languageKey));
}

} // namespace ORVANE::Data
