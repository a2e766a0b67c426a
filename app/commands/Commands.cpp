// The tool commands of `orvane`, in one table. To add one: write app/commands/<Name>Command.cpp defining
// `CommandRun Add<Name>Command(CLI::App& parent, const GameOptions& options)` in namespace ORVANE::App (it adds the
// subcommand to `parent` and returns what runs it), declare it below and give it a row in kCommands.
#include "app/AppCommands.h"

namespace ORVANE::App {

CommandRun AddChartCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddCryptCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddPrefsCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddProgressCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddVersionCommand(CLI::App& parent, const GameOptions& options);
CommandRun AddVideoCommand(CLI::App& parent, const GameOptions& options);

namespace {

constexpr Command kCommands[] = {
    {"chart", AddChartCommand},       {"crypt", AddCryptCommand},     {"prefs", AddPrefsCommand},
    {"progress", AddProgressCommand}, {"version", AddVersionCommand}, {"video", AddVideoCommand},
};

} // namespace

std::span<const Command> ToolCommands() {
    return kCommands;
}

} // namespace ORVANE::App
