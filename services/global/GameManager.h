#pragma once

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "online/SuccessFlag.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace ORVANE::Data::DataAssets {
class NumericalConfigsObject;
}

namespace ORVANE::Global {

// The app-wide manager component, on the persistent root of the first scene. Its set-up brings every app-wide
// service up once per process, in a fixed order; it forwards the app's focus, pause and quit changes to the current
// online backend's age-verification service.
//
// It also carries the build facts that many parts of the game read, as statics (tools read them without an
// instance): the build number, the edition flags, the numerical configuration asset, the tables of all chapters and
// levels, and the fixed number culture. The two tables are built from the content's chapter and level assets on
// first use (or by SearchInfoBeforeBuild) and kept for the process; the build number is the setting "BuildIndex"
// (content/Config/Game.json).
class GameManager : public Utils::Singleton::ComponentSingleton<GameManager> {
public:
    // Before every other behaviour, so the services are up when they wake.
    static constexpr int kExecutionOrder = std::numeric_limits<int>::min();

    // The in-game debug console object, removed at start-up; unset unless a scene places one.
    Engine::Ref<Engine::GameObject> debugConsoleObj;

    // Compares this build with the version codes the platform publishes and shows the update popups. Success: the
    // check ran (online, with a current backend, both codes read); Target: this build may be played. Never faults: an
    // error while reading the codes is logged and gives the failure popup and an unsuccessful result.
    static Engine::Task<Network::SuccessFlag<bool>> CheckGameVersionAndUpdate();

    // The low-resolution switch of the basic settings page; this edition renders at one resolution.
    static void SetGameResolution(bool isLowRes);

    // This build's number, A*1,000,000 + B*10,000 + C*100 + D; compared with the published version codes.
    static int BuildIndex();
    // This edition is the China edition.
    static bool IsInternationalBuild() { return false; }
    // True on iPhone.
    static bool IsIOSBuild();
    // Loads "DataAssets/GlobalNumericalConfigs" on every access (no caching); null when it is missing.
    static std::shared_ptr<Data::DataAssets::NumericalConfigsObject> GlobalNumericalConfigs();

    // Chapter identifier -> chapter name, for every chapter asset under "Levels/[ INFO ]".
    static const std::map<std::string, std::string>& AllChaptersName();
    // Level identifier -> the level's difficulty values joined by "," (shortest decimal text, "." as the point).
    static const std::map<std::string, std::string>& AllLevelsDiff();

    // Makes "." the decimal separator of every number formatted or parsed from now on, on every thread (the C
    // locale, the culture "en" of numbers).
    static void InitCultureInfo();
    // Sets the build number and builds both tables from the assets. Two chapters or two levels with one identifier
    // throw Engine::ArgumentException naming it (the tables then keep what they held).
    static void SearchInfoBeforeBuild(int buildId);
    // SearchInfoBeforeBuild with the current build number.
    static void OnRefreshInfoButton();

    // The difficulty values of a level as AllLevelsDiff writes them ("3,7.5,12").
    static std::string JoinDifficulties(const std::vector<float>& values);

protected:
    void OnAwake() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Brings the app-wide services up, in order.
    void StartUp();
};

} // namespace ORVANE::Global
