#include "app/AppCommands.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace Orvane::App {
namespace {

struct Entry {
    std::string name;
    CommandRegistry::Setup setup;
    std::function<int()> run;
    CLI::App* sub = nullptr;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

CommandRegistry::Registrar::Registrar(std::string name, Setup setup) {
    Entries().push_back(Entry{std::move(name), std::move(setup), {}, nullptr});
}

void CommandRegistry::AddAll(CLI::App& app, const GameOptions& options) {
    for (auto& entry : Entries()) {
        size_t before = app.get_subcommands({}).size();
        entry.run = entry.setup(app, options);
        auto subs = app.get_subcommands({});
        entry.sub = subs.size() > before ? subs.back() : nullptr;
    }
}

int CommandRegistry::RunSelected(CLI::App&, const GameOptions&) {
    for (auto& entry : Entries()) {
        if (entry.sub != nullptr && entry.sub->parsed() && entry.run) {
            try {
                return entry.run();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "orvane %s: %s\n", entry.name.c_str(), e.what());
                return 1;
            }
        }
    }
    return -1;
}

} // namespace Orvane::App
