#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

#include "app/GameRunner.h"

namespace Orvane::App {

// Tool subcommands ("chart", "crypt", "prefs" ...) register themselves from their own source file in app/commands/
// with a static CommandRegistry::Registrar, so adding a command never touches main.cpp.
class CommandRegistry {
public:
    // Adds the subcommand to the parser; returns the function to run when it was chosen (exit code).
    using Setup = std::function<std::function<int()>(CLI::App& parent, const GameOptions& options)>;

    struct Registrar {
        Registrar(std::string name, Setup setup);
    };

    static void AddAll(CLI::App& app, const GameOptions& options);
    // Runs the chosen subcommand and returns its exit code, or -1 when none was chosen.
    static int RunSelected(CLI::App& app, const GameOptions& options);
};

} // namespace Orvane::App
