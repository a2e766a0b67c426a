/*
 * Starts the app's services, keeps facts about the build and runs the update check. StartUp is
 * called from OnAwake of the instance that owns the singleton, and the same ownership test guards
 * the focus, pause and quit handlers. The build facts live in one shared BuildFacts: the number is
 * read from the configuration on first use, and the tables are filled by SearchInfoBeforeBuild,
 * which the table getters trigger through Searched. CheckGameVersionAndUpdate awaits two version
 * codes, has VersionDecision judge them against BuildIndex, shows the matching popup and returns
 * the result.
 */
#include "services/global/GameManager.h"

#include <charconv>
#include <clocale>
#include <locale>
#include <optional>

#include "audio/TolAudio.h"
#include "data/levels/ChapterDataObject.h"
#include "data/levels/LevelDataObject.h"
#include "data/levels/NumericalConfigsObject.h"
#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/device/Haptics.h"
#include "engine/resources/Resources.h"
#include "online/OrvNetwork.h"
#include "online/taptap/OrvNetworkTap.h"
#include "platform/gameplatform/StorePage.h"
#include "services/global/CharacterSystem.h"
#include "services/global/GlobalNumericalSystem.h"
#include "services/global/GlobalSettings.h"
#include "services/global/OrvPrefs.h"
#include "services/global/VersionDecision.h"
#include "services/language/LanguageManager.h"
#include "ui/managers/UserAvatarManager.h"
#include "ui/popup/PopupManager.h"

namespace ORVANE::Global {
namespace {

struct BuildFacts {
    // Empty until the number is first needed or passed to SearchInfoBeforeBuild; as an optional,
    // it lets a configured 0 count as already read.
    std::optional<int> buildIndex;
    // Kept apart from the tables' contents, so a search that finds no assets is not repeated on
    // each access.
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
    // emplace leaves an existing entry alone and reports false, so a duplicate is refused and not
    // overwritten.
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
    // The C functions and the C++ streams created from here on take their number format from these
    // two settings.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
}

std::string GameManager::JoinDifficulties(const std::vector<float>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        // The shortest text of a float fits well within 32 characters, so the conversion cannot
        // run out of room. to_chars ignores the locale and writes no terminator, hence the append
        // up to result.ptr.
        char number[32];
        const auto result = std::to_chars(number, number + sizeof number, values[i]);
        text.append(number, result.ptr);
    }
    return text;
}

void GameManager::SearchInfoBeforeBuild(int buildId) {
    using namespace Data::DataAssets;
    // Both tables are built locally and moved into the shared state only when neither has thrown,
    // so a duplicate level does not leave new chapters beside old levels.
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

// Searches again even when the tables are filled. References from the table getters stay valid,
// but iterators and references to single entries do not.
void GameManager::OnRefreshInfoButton() {
    SearchInfoBeforeBuild(BuildIndex());
}

void GameManager::SetGameResolution(bool /*isLowRes*/) {}

void GameManager::OnAwake() {
    // A second GameManager (the first scene loaded again) removes itself and must not bring the services up again.
    if (Instance() != this) {
        return;
    }
    StartUp();
}

void GameManager::StartUp() {
    InitCultureInfo();
    // A failure is logged by the audio engine; the game goes on without the low-latency output.
    Tolvex::Audio::TolAudio::LoadForEngine();
    // The preferences come before the balances and the characters, since both read their stored
    // values through OrvPrefs.
    OrvPrefs::InitPrefs();
    GlobalNumericalSystem::Init();
    Language::LanguageManager::LoadKeyword();
    // Throws when there are no characters or two share an identifier; the steps after it are then
    // skipped.
    CharacterSystem::Init();
    Engine::Haptics::SetEnabled(Engine::Haptics::isSupported());
    GameUI::Global::Managers::UserAvatarManager::Init();
    (void)GlobalSettings::CurrentSettings();
    if (debugConsoleObj) {
        Engine::DestroyImmediate(debugConsoleObj.get());
    }
}

namespace {

// The age-verification service of the current backend follows the app: running while it is in front.
void SetAntiAddiction(bool running) {
    // Looked up at each change, so the call goes to whichever backend is current at that moment;
    // with none, the change is dropped and not replayed.
    Network::IOrvNetwork* current = Network::OrvNetwork::Current();
    if (current == nullptr) {
        return;
    }
    if (running) {
        current->StartAntiAddiction();
    } else {
        current->StopAntiAddiction();
    }
}

} // namespace

void GameManager::OnApplicationFocus(bool hasFocus) {
    if (Instance() == this) {
        SetAntiAddiction(hasFocus);
    }
}

// Focus and pause lead to the same switch and nothing here remembers the last state, so a backend
// can get the same start or stop twice in a row.
void GameManager::OnApplicationPause(bool paused) {
    if (Instance() == this) {
        SetAntiAddiction(!paused);
    }
}

void GameManager::OnApplicationQuit() {
    if (Instance() == this) {
        SetAntiAddiction(false);
    }
}

namespace {

using GameUI::Global::Popup::PopupCustomInfo;
using GameUI::Global::Popup::PopupManager;

// Opens the game's page in the platform's store app, or its web page; a failure is logged.
void OpenStorePage() {
    std::string storeId;
    try {
        // Without an id there is no page to open, so a failure here ends the attempt.
        storeId = Network::TapTap::OrvNetworkTap::CurrentTapAppData().StoreId;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("GameManager : 无法打开商店页面 : ") + error.what());
        return;
    }
    GamePlatform::StorePage::UpdateGameAndFailToWeb(storeId).Forget();
}

PopupCustomInfo UpdateTitle() {
    return PopupCustomInfo{.UsingCustomTitle = true, .CustomTitle = "Update"};
}

// The forced update: its button opens the store page and the popup comes back, so it never goes away.
void ShowForcedUpdate(const std::string& text) {
    PopupManager::PopupSingleStatic(
        text,
        [text] {
            // The text is captured by value because the button is pressed after the call that made
            // the popup has returned.
            OpenStorePage();
            ShowForcedUpdate(text);
        },
        UpdateTitle());
}

void ShowVersionPopup(const VersionDecision& decision) {
    using Language::LanguageManager;
    switch (decision.Popup) {
    case VersionPopup::Failed:
        PopupManager::PopupSingleStatic(
            LanguageManager::Translate("basic.update.failedpopup"), {},
            PopupCustomInfo{.UsingCustomTitle = true, .UsingMultiLanguage = true, .CustomTitle = "basic.error"});
        break;
    case VersionPopup::Forced:
        ShowForcedUpdate(LanguageManager::TranslateFormat("basic.have2update.tip", decision.VersionText));
        break;
    case VersionPopup::Optional:
        PopupManager::PopupDoubleDynamic(LanguageManager::TranslateFormat("basic.needupdate.tip", decision.VersionText),
                                         {3, 0}, {}, OpenStorePage, UpdateTitle());
        break;
    case VersionPopup::None:
        break;
    }
}

} // namespace

Engine::Task<Network::SuccessFlag<bool>> GameManager::CheckGameVersionAndUpdate() {
    using Network::TapTap::OrvNetworkTap;
    // Offline or without a backend, the check ends unsuccessfully and shows no popup.
    if (!Network::OrvNetwork::NetworkConnected() || Network::OrvNetwork::Current() == nullptr) {
        co_return Network::SuccessFlag<bool>(false);
    }
    int latest = -1;
    int minimum = -1;
    // A faulted check would leave the login screen waiting for good: an error counts as codes not read.
    try {
        latest = co_await OrvNetworkTap::GetLatestVersionCodeAsync();
        minimum = co_await OrvNetworkTap::GetMinimumVersionCodeAsync();
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("GameManager : 检查版本失败 : ") + error.what());
        // Both go back to -1 because the first code may have been read before the second failed;
        // 1020300 with no minimum would otherwise be judged as half a result.
        latest = -1;
        minimum = -1;
    }
    const VersionDecision decision = VersionDecision::Decide(BuildIndex(), latest, minimum);
    ShowVersionPopup(decision);
    co_return decision.Result;
}

} // namespace ORVANE::Global
