#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace ORVANE::Data::DataAssets {
class NumericalConfigsObject;
}

namespace ORVANE::Global {

// The app-wide manager component. This part carries the build facts that many parts of the game read: the build
// number, the edition flags, the numerical configuration asset, the tables of all chapters and levels, and the
// fixed number culture.
//
// The two tables are built from the content's chapter and level assets on first use (or by SearchInfoBeforeBuild)
// and kept for the process; the build number is the setting "BuildIndex" (content/Config/Game.json).
class GameManager : public Engine::Behaviour {
public:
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
};

} // namespace ORVANE::Global
