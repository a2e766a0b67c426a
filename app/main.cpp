// The orvane executable: the game (windowed or headless) and the tool subcommands.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppCommands.h"
#include "app/GameRunner.h"
#include "engine/device/Application.h"

namespace {

// The run limits' accepted ranges: far beyond any real run, and small enough to be written out.
constexpr long kMaxFrames = 100000000;
constexpr double kMaxSeconds = 1000000;

std::string_view WithoutPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    return text;
}

// Whether the whole text reads as a number (of any size, NaN and infinities included).
bool ReadsAsNumber(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec != std::errc::invalid_argument && end == text.data() + text.size();
}

// A whole number from 0 to max; anything else (text, fractions, out of range) is refused with the range.
CLI::Validator WholeNumberUpTo(long max) {
    return CLI::Validator(
        [max](std::string& input) -> std::string {
            const std::string_view text = WithoutPlus(input);
            long value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec == std::errc() && end == text.data() + text.size() && value >= 0 && value <= max) {
                return {};
            }
            if (!ReadsAsNumber(text)) {
                return input + " is not a number";
            }
            return input + " is out of range (a whole number from 0 to " + std::to_string(max) + ")";
        },
        "0 to " + std::to_string(max));
}

// A finite number from 0 to max; text, NaN, infinities and numbers out of range are refused with the range.
CLI::Validator NumberUpTo(double max) {
    const std::string range = "0 to " + std::to_string(static_cast<long long>(max));
    return CLI::Validator(
        [max, range](std::string& input) -> std::string {
            const std::string_view text = WithoutPlus(input);
            if (!ReadsAsNumber(text)) {
                return input + " is not a number";
            }
            double value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec == std::errc() && std::isfinite(value) && value >= 0 && value <= max) {
                return {};
            }
            return input + " is out of range (" + range + ")";
        },
        range);
}

// Global options such as --data-dir and --content are also taken after any subcommand.
void LetGlobalOptionsFollow(CLI::App& app) {
    for (CLI::App* sub : app.get_subcommands({})) {
        sub->fallthrough();
        LetGlobalOptionsFollow(*sub);
    }
}

std::string SubcommandNames(const CLI::App& app) {
    std::string names;
    for (const CLI::App* sub : app.get_subcommands({})) {
        names += (names.empty() ? "" : ", ") + sub->get_name();
    }
    return names;
}

// What went wrong, in words: a word where a subcommand belongs is named as an unknown subcommand.
std::string Explain(CLI::App& app, const CLI::ParseError& error) {
    std::vector<CLI::App*> chain{&app};
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (CLI::App* sub : chain.back()->get_subcommands({})) {
            if (sub->parsed()) {
                chain.push_back(sub);
                deeper = true;
                break;
            }
        }
    }
    CLI::App& last = *chain.back();
    const bool wantsSubcommand = !last.get_subcommands({}).empty();
    if (!wantsSubcommand || (dynamic_cast<const CLI::RequiredError*>(&error) == nullptr &&
                             dynamic_cast<const CLI::ExtrasError*>(&error) == nullptr)) {
        return error.what();
    }
    std::string path = "orvane";
    for (size_t i = 1; i < chain.size(); ++i) {
        path += " " + chain[i]->get_name();
    }
    for (CLI::App* owner : chain) {
        for (const std::string& word : owner->remaining()) {
            if (!word.starts_with("-")) {
                return "'" + word + "' is not a subcommand of '" + path +
                       "' (its subcommands: " + SubcommandNames(last) + ")";
            }
        }
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr && chain.size() > 1) {
        return "'" + path + "' needs a subcommand: " + SubcommandNames(last);
    }
    return error.what();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"ORVANE - a touch-first rhythm game"};
    app.set_version_flag("--version", std::string(ORVANE_VERSION));
    ORVANE::App::GameOptions options;
    app.add_flag("--headless", options.headless, "Run the frame loop without a window or sound card");
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(WholeNumberUpTo(kMaxFrames));
    app.add_option("--seconds", options.seconds, "Stop after this many seconds of game time")
        ->check(NumberUpTo(kMaxSeconds));
    app.add_option("--content", options.contentDir, "Folder holding the game's resources");
    app.add_option("--data-dir", options.dataDir, "Folder holding the player's data");
    app.add_option("--screenshot", options.screenshot, "Save the last frame drawn before exit as a PNG");

    ORVANE::App::CommandRegistry::AddAll(app, options);
    LetGlobalOptionsFollow(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "orvane: %s\nRun 'orvane --help' for the options.\n", Explain(app, e).c_str());
        return 2;
    }

    if (int code = ORVANE::App::CommandRegistry::RunSelected(app, options); code >= 0) {
        return code;
    }
    Engine::Application::RecordCommandLine(argc, argv); // what a restart runs again
    try {
        return ORVANE::App::RunGame(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane: %s\n", e.what());
        return 1;
    }
}
