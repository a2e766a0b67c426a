// The orvane executable: the game (windowed or headless) and the tool subcommands.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <string>

#include "app/AppCommands.h"
#include "app/GameRunner.h"

int main(int argc, char** argv) {
    CLI::App app{"ORVANE - a touch-first rhythm game"};
    app.set_version_flag("--version", std::string(ORVANE_VERSION));
    ORVANE::App::GameOptions options;
    app.add_flag("--headless", options.headless, "Run the frame loop without a window or sound card");
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", options.seconds, "Stop after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--content", options.contentDir, "Folder holding the game's resources");
    app.add_option("--data-dir", options.dataDir, "Folder holding the player's data");
    app.add_option("--screenshot", options.screenshot, "Save the last frame drawn before exit as a PNG");

    ORVANE::App::CommandRegistry::AddAll(app, options);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "orvane: %s\nRun 'orvane --help' for the options.\n", e.what());
        return 2;
    }

    if (int code = ORVANE::App::CommandRegistry::RunSelected(app, options); code >= 0) {
        return code;
    }
    try {
        return ORVANE::App::RunGame(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane: %s\n", e.what());
        return 1;
    }
}
