#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <span>

#include "app/GameRunner.h"

namespace ORVANE::App {

// What runs a tool command once the command line chose it; returns the process exit code. What it throws is printed
// as "orvane <name>: <reason>" and exits 1.
using CommandRun = std::function<int()>;
// Adds a tool command, with its options and subcommands, to the parser and returns what runs it.
using CommandSetup = CommandRun (*)(CLI::App& parent, const GameOptions& options);

struct Command {
    const char* name; // as typed after "orvane"
    CommandSetup setup;
};

// Every tool command ("chart", "crypt", "prefs" ...), in the order `orvane --help` lists them: the table in
// app/commands/Commands.cpp.
std::span<const Command> ToolCommands();

// Puts the table's commands on the command line and runs the one chosen.
class CommandRegistry {
public:
    static void AddAll(CLI::App& app, const GameOptions& options);
    // Runs the chosen subcommand and returns its exit code, or -1 when none was chosen.
    static int RunSelected(CLI::App& app, const GameOptions& options);
};

} // namespace ORVANE::App
