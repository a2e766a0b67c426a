#include "services/global/GameManager.h"

#include <charconv>
#include <clocale>
#include <locale>
#include <optional>

#include "data/levels/ChapterDataObject.h"
#include "data/levels/LevelDataObject.h"
#include "data/levels/NumericalConfigsObject.h"
#include "engine/core/Config.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/resources/Resources.h"

namespace ORVANE::Global {
namespace {

struct BuildFacts {
    std::optional<int> buildIndex;
    bool searched = false;
    std::map<std::string, std::string> chapters;
    std::map<std::string, std::string> levels;
};

BuildFacts& State() {
    static BuildFacts& state = Engine::StaticReset::MakeState<BuildFacts>("ORVANE::Global::GameManager");
    return state;
}

BuildFacts& Searched() {
    BuildFacts& state = State();
    if (!state.searched) {
        GameManager::SearchInfoBeforeBuild(GameManager::BuildIndex());
    }
    return state;
}

void AddUnique(std::map<std::string, std::string>& table, const std::string& key, std::string value) {
    if (!table.emplace(key, std::move(value)).second) {
        throw Engine::ArgumentException("An item with the same key has already been added. Key: " + key);
    }
}

} // namespace

int GameManager::BuildIndex() {
    BuildFacts& state = State();
    if (!state.buildIndex) {
        state.buildIndex = Engine::Config::GetInt("BuildIndex", 0);
    }
    return *state.buildIndex;
}

bool GameManager::IsIOSBuild() {
    return Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer;
}

std::shared_ptr<Data::DataAssets::NumericalConfigsObject> GameManager::GlobalNumericalConfigs() {
    return Engine::Resources::Load<Data::DataAssets::NumericalConfigsObject>("DataAssets/GlobalNumericalConfigs");
}

const std::map<std::string, std::string>& GameManager::AllChaptersName() {
    return Searched().chapters;
}

const std::map<std::string, std::string>& GameManager::AllLevelsDiff() {
    return Searched().levels;
}

void GameManager::InitCultureInfo() {
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
}

std::string GameManager::JoinDifficulties(const std::vector<float>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        char number[32];
        const auto result = std::to_chars(number, number + sizeof number, values[i]);
        text.append(number, result.ptr);
    }
    return text;
}

void GameManager::SearchInfoBeforeBuild(int buildId) {
    using namespace Data::DataAssets;
    std::map<std::string, std::string> chapters;
    for (const auto& chapter : Engine::Resources::LoadAll<ChapterDataObject>("Levels/[ INFO ]")) {
        AddUnique(chapters, chapter->identifier, chapter->chapterName);
    }
    std::map<std::string, std::string> levels;
    for (const auto& level : Engine::Resources::LoadAll<LevelDataObject>("Levels")) {
        const auto& data = *level->levelData;
        AddUnique(levels, data.identifier, JoinDifficulties(data.levelDifficulty));
    }
    BuildFacts& state = State();
    state.buildIndex = buildId;
    state.chapters = std::move(chapters);
    state.levels = std::move(levels);
    state.searched = true;
}

void GameManager::OnRefreshInfoButton() {
    SearchInfoBeforeBuild(BuildIndex());
}

} // namespace ORVANE::Global
