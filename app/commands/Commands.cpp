// The tool commands of `orvane`, in one table. To add one: write app/commands/<Name>Command.cpp defining
// `CommandRun Add<Name>Command(CLI::App& parent, const GameOptions& options)` in namespace ORVANE::App (it adds the
// subcommand to `parent` and returns what runs it), declare it below and give it a row in kCommands.
#include "app/AppCommands.h"

namespace ORVANE::App {

CommandRun AddChartCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddCryptCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddOnlineCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddPlayCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddPrefsCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddProgressCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddUiCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddVersionCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddVideoCommand(CLI::App& parent, const GameOptions& options);

namespace {

// One row per command, each with its line comment so that clang-format keeps one row per line.
constexpr Command kCommands[] = {
    {"chart", AddChartCommand},       // check, print or encode chart files
    {"crypt", AddCryptCommand},       // the game's string encryption
    {"online", AddOnlineCommand},     // published version codes and gift codes
    {"play", AddPlayCommand},         // one level played with a touch replay, its score as JSON
    {"prefs", AddPrefsCommand},       // the player's preferences
    {"progress", AddProgressCommand}, // show and change the player's progress
    {"ui", AddUiCommand},             // layout components, scene transitions, sliders and the scroll index, headless
    {"version", AddVersionCommand},   // the version the game reports
    {"video", AddVideoCommand},       // what the video player makes of a clip
};

} // namespace

std::span<const Command> ToolCommands() {
    return kCommands;
}

} // namespace ORVANE::App
