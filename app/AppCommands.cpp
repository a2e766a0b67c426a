/*
 * Turns the command table into parser subcommands and later runs the one that was parsed. AddAll
 * has to come first, before the command line is parsed, because RunSelected looks at nothing but
 * the list it fills.
 */
#include "app/AppCommands.h"

#include <cstdio>
#include <exception>
#include <vector>

namespace ORVANE::App {
namespace {

struct Added {
    const char* name;
    CommandRun run;
    CLI::App* sub;
};

std::vector<Added>& AddedCommands() {
    static std::vector<Added> added;
    return added;
}

} // namespace

void CommandRegistry::AddAll(CLI::App& app, const GameOptions& options) {
    for (const Command& command : ToolCommands()) {
        size_t before = app.get_subcommands({}).size();
        CommandRun run = command.setup(app, options);
        auto subs = app.get_subcommands({});
        // The parser lists subcommands in creation order, so the last is the new one; a setup that
        // added none gets null and is skipped.
        AddedCommands().push_back(Added{command.name, std::move(run), subs.size() > before ? subs.back() : nullptr});
    }
}

int CommandRegistry::RunSelected(CLI::App&, const GameOptions&) {
    for (auto& command : AddedCommands()) {
        if (command.sub != nullptr && command.sub->parsed() && command.run) {
            try {
                return command.run();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "orvane %s: %s\n", command.name, e.what());
                return 1;
            }
        }
    }
    return -1;
}

} // namespace ORVANE::App
