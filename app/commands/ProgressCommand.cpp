// `orvane progress show|set|play|unlock`: the player's currencies, experience, best results and unlocks, through
// the game's own stores, for support and tests.
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/AppCommands.h"
#include "data/levels/LevelDataHelper.h"
#include "data/levels/LevelDataObject.h"
#include "data/records/ScoreRecord.h"
#include "engine/host/Boot.h"
#include "engine/resources/Resources.h"
#include "services/global/GameManager.h"
#include "services/global/GlobalNumericalSystem.h"
#include "services/global/GlobalResultSave.h"
#include "services/global/GlobalUnlockSystem.h"
#include "services/global/OrvPrefs.h"
#include "services/language/LanguageManager.h"
#include "services/utils/tools/JsonNumber.h"

namespace ORVANE::App {
namespace {

using ORVANE::Data::LevelData;
using ORVANE::Data::LevelDataHelper;
using ORVANE::Data::LevelHarder;
using ORVANE::Data::Records::ScoreRecord;
using ORVANE::Global::GlobalNumericalSystem;
using ORVANE::Global::GlobalResultSave;
using ORVANE::Global::GlobalUnlockSystem;

// What the subcommands were given.
struct ProgressOptions {
    // Optional, so that a value left out differs from zero: "--prism 0" empties the balance, while
    // no --prism leaves it alone.
    std::optional<int> prism, fluidium, exp;
    std::string level;
    std::string harder;
    // A kind that is not given counts as zero; Play refuses the record only if all four add up to
    // nothing.
    int precise = 0, great = 0, blur = 0, miss = 0;
};

// The game's stores on the player's data dir, as the game opens them at start-up.
void OpenStores(const GameOptions& options) {
    // Boots in game mode, so the commands work on the player's real data. The order matters: the
    // engine first, then the preferences, then the stores that are filled after them.
    Engine::Boot(options.ForBoot(Engine::BootMode::Game));
    ORVANE::Global::GameManager::InitCultureInfo();
    ORVANE::Global::OrvPrefs::InitPrefs();
    GlobalNumericalSystem::Init();
    GlobalResultSave::RefreshPerformances();
}

// Throws for an unknown identifier, so callers get an error that names the level and need no check
// of their own for a missing one.
std::shared_ptr<LevelData> FindLevel(const std::string& id) {
    for (const auto& asset : Engine::Resources::LoadAll<ORVANE::Data::DataAssets::LevelDataObject>("Levels")) {
        if (asset->levelData->identifier == id) {
            return asset->CurrentData();
        }
    }
    throw std::runtime_error("there is no level " + id + " in the content");
}

// One difficulty of the level, by its short name ("HC") or its flag value ("8").
LevelHarder FindHarder(const LevelData& level, const std::string& text) {
    std::optional<LevelHarder> harder;
    // Walks the single-bit flags 1, 2, 4, 8, 16 and 32 and compares the text with each, either as
    // a number or as a short name. "HC" and "8" therefore give the same result.
    for (int flag = 1; flag <= 32; flag <<= 1) {
        const auto candidate = static_cast<LevelHarder>(flag);
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be digits that fit an int. "8x" is not a number and is compared as a
        // name, while "3" is a number but equals no single flag; both end as unknown.
        const bool number = error == std::errc() && end == text.data() + text.size();
        if ((number && value == flag) || (!number && LevelDataHelper::Abbr(candidate) == text)) {
            harder = candidate;
        }
    }
    if (!harder) {
        throw std::runtime_error("unknown difficulty " + text + "; give EZ, PL, OV, HC, ER, TE or 1, 2, 4, 8, 16, 32");
    }
    // levelHarder is a set of flags. A level with 1, 2 and 4 has the value 7, and asking it for 8
    // is refused here.
    if (!ORVANE::Data::HasAll(level.levelHarder, *harder)) {
        throw std::runtime_error("the level " + level.identifier + " has no difficulty " + text);
    }
    return *harder;
}

// Reads everything from the stores at the time of the call, so after a change it shows what they
// hold then. MirrorLevel and ExpOver are worked out from Exp and are not values to set.
nlohmann::ordered_json Figures() {
    const auto [level, over] = GlobalNumericalSystem::GetMirrorLevelAndExpOver(GlobalNumericalSystem::CurrentExp());
    nlohmann::ordered_json best = nlohmann::ordered_json::object();
    for (const auto& [key, record] : GlobalResultSave::BestPerformances()->Entries()) {
        best[key] = static_cast<int>(record->ToFixedScore());
    }
    return {{"Prism", static_cast<int>(GlobalNumericalSystem::CurrentPrism())},
            {"Fluidium", static_cast<int>(GlobalNumericalSystem::CurrentFluidium())},
            {"Exp", static_cast<int>(GlobalNumericalSystem::CurrentExp())},
            {"MirrorLevel", static_cast<int>(level)},
            {"ExpOver", static_cast<int>(over)},
            {"MirrorRank", ORVANE::Utils::Tools::JsonNumber::FromFloat(GlobalResultSave::GetMirrorRank())},
            {"Best", best}};
}

// Returns 0 so that a command can end with it. Bytes that are not valid UTF-8 are replaced, since
// the default handler would throw.
int Print(const nlohmann::ordered_json& json) {
    std::printf("%s\n", json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    return 0;
}

int Set(const ProgressOptions& given) {
    if (given.prism) {
        GlobalNumericalSystem::SetCurrentPrism(*given.prism);
    }
    if (given.fluidium) {
        GlobalNumericalSystem::SetCurrentFluidium(*given.fluidium);
    }
    if (given.exp) {
        GlobalNumericalSystem::SetCurrentExp(*given.exp);
    }
    // One save after all the changes. The output is read back from the store and not echoed from
    // the arguments.
    GlobalNumericalSystem::Save();
    return Print(Figures());
}

// Stores a play the way the result screen does, without its rewards.
int Play(const ProgressOptions& given) {
    const auto level = FindLevel(given.level);
    const LevelHarder harder = FindHarder(*level, given.harder);
    // Each count is checked alone because the total can hide a negative one: 5 and -3 add up to 2
    // and would pass the next test.
    if (given.precise < 0 || given.great < 0 || given.blur < 0 || given.miss < 0) {
        throw std::runtime_error("a number of judgements cannot be negative");
    }
    // Added as long long because four large ints can overflow an int. The limit below then makes
    // the cast back to int exact and bounds the loop that adds the judgements.
    const long long notes = static_cast<long long>(given.precise) + given.great + given.blur + given.miss;
    if (notes <= 0 || notes > 1000000) {
        throw std::runtime_error("a play needs 1 to 1,000,000 judgements in all");
    }
    auto record = std::make_shared<ScoreRecord>(static_cast<int>(notes));
    // The judgements are added in this order, all precise ones first and the misses last. Whatever
    // depends on their order, such as the combo, sees this one sequence and not that of a real
    // play.
    const std::pair<int, ScoreRecord::HitAccuracy> judgements[] = {{given.precise, ScoreRecord::HitAccuracy::Precise},
                                                                   {given.great, ScoreRecord::HitAccuracy::Great},
                                                                   {given.blur, ScoreRecord::HitAccuracy::Blur},
                                                                   {given.miss, ScoreRecord::HitAccuracy::Miss}};
    for (const auto& [count, accuracy] : judgements) {
        for (int i = 0; i < count; ++i) {
            record->AddScoreRecord(accuracy);
            record->ToCombo(false); // as the score keeper does after every judgement
        }
    }
    // Asked before the commit below, so that this play does not count as an earlier one.
    const bool firstPlay = !GlobalResultSave::FindPerformance(level->identifier, harder)->IsPlayed;
    // The record is committed and pushed in memory, then written out; the unlock system gets the
    // same record after the save.
    GlobalResultSave::CommitPerformance(level->identifier, harder, record);
    GlobalResultSave::PushPerformance(level->identifier, harder);
    GlobalResultSave::SavePerformances();
    GlobalUnlockSystem::PutScoreRecord(record);
    // Best is looked up again after the push and not taken from this record, so it can differ from
    // Score.
    return Print(
        {{"Key", GlobalResultSave::PerformanceKey(level->identifier, harder)},
         {"FirstPlay", firstPlay},
         {"Score", static_cast<int>(record->ToFixedScore())},
         {"Best", static_cast<int>(GlobalResultSave::FindPerformance(level->identifier, harder)->ToFixedScore())},
         {"MirrorRank", ORVANE::Utils::Tools::JsonNumber::FromFloat(GlobalResultSave::GetMirrorRank())}});
}

// Unlocks a difficulty the way the level selection does.
int Unlock(const ProgressOptions& given) {
    // Only this subcommand loads the keywords, and it does so before the unlock logic writes its
    // message.
    ORVANE::Language::LanguageManager::LoadKeyword();
    const auto level = FindLevel(given.level);
    const LevelHarder harder = FindHarder(*level, given.harder);
    const bool wasUnlocked = GlobalUnlockSystem::IsLevelUnlocked(*level, harder);
    nlohmann::ordered_json passed = nullptr; // nothing is checked for an open difficulty
    std::string message;
    if (!wasUnlocked) {
        // The difficulty's index selects its entry in unlockLogics. The cast turns a negative
        // index into a huge one, so it takes the same path as an index past the end and gets an
        // empty group.
        const auto index = static_cast<std::size_t>(LevelDataHelper::Index(harder));
        const auto group =
            index < level->unlockLogics.size() ? level->unlockLogics[index] : ORVANE::Global::UnlockLogicGroup{};
        // Fills message by reference. The difficulty is opened only when this succeeds, so a
        // refusal leaves the unlock state as it was.
        const bool ok = group.ExecuteLogics(message);
        if (ok) {
            GlobalUnlockSystem::SetLevelUnlocked(*level, harder);
        }
        // Passed has three outcomes: null when the difficulty was already open, otherwise true or
        // false.
        passed = ok;
    }
    // The lock state and the balances are read after the logic has run, so they show its effects.
    // A refused unlock still exits with 0; a script must look at Passed or Unlocked.
    return Print({{"WasUnlocked", wasUnlocked},
                  {"Passed", passed},
                  {"Message", message},
                  {"Unlocked", GlobalUnlockSystem::IsLevelUnlocked(*level, harder)},
                  {"Prism", static_cast<int>(GlobalNumericalSystem::CurrentPrism())},
                  {"Fluidium", static_cast<int>(GlobalNumericalSystem::CurrentFluidium())},
                  {"Exp", static_cast<int>(GlobalNumericalSystem::CurrentExp())}});
}

// Play and unlock bind their arguments to the same two fields. They cannot overwrite each other
// because just one subcommand is accepted per call.
void AddLevelArguments(CLI::App* command, ProgressOptions& given) {
    command->add_option("LEVEL", given.level, "The level's identifier")->required();
    command->add_option("HARDER", given.harder, "The difficulty: EZ, PL, OV, HC, ER, TE or its flag value")->required();
}

} // namespace

CommandRun AddProgressCommand(CLI::App& parent, const GameOptions& options) {
    auto* progress = parent.add_subcommand("progress", "Show and change the player's progress");
    progress->require_subcommand(1)->fallthrough();
    auto given = std::make_shared<ProgressOptions>();

    auto* show = progress->add_subcommand("show", "Print the currencies, experience, mirror rank and best scores");
    auto* set = progress->add_subcommand("set", "Change the currencies or experience and save them");
    set->add_option("--prism", given->prism, "The Prism balance (0 to 100000)");
    set->add_option("--fluidium", given->fluidium, "The Fluidium balance");
    set->add_option("--exp", given->exp, "The total experience");
    auto* play = progress->add_subcommand("play", "Store a play of a level as the result screen does");
    AddLevelArguments(play, *given);
    // The pointers lead into the shared options, which the returned function keeps alive, so the
    // parser can write the counts after this function has returned.
    for (auto [name, count] : {std::pair{"--precise", &given->precise}, std::pair{"--great", &given->great},
                               std::pair{"--blur", &given->blur}, std::pair{"--miss", &given->miss}}) {
        play->add_option(name, *count, "Judgements of this kind");
    }
    auto* unlock = progress->add_subcommand("unlock", "Unlock a difficulty as the level selection does");
    AddLevelArguments(unlock, *given);
    for (auto* command : {show, set, play, unlock}) {
        command->fallthrough();
    }

    // The stores are opened when the command runs and not at registration, so other commands do
    // not touch them. Errors thrown by the subcommands are not caught here and pass to the caller.
    return std::function<int()>([&options, given, show, set, play, unlock]() -> int {
        OpenStores(options);
        if (show->parsed()) {
            return Print(Figures());
        }
        if (set->parsed()) {
            return Set(*given);
        }
        if (play->parsed()) {
            return Play(*given);
        }
        if (unlock->parsed()) {
            return Unlock(*given);
        }
        return 2;
    });
}

} // namespace ORVANE::App
