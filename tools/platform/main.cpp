// orvane_platform: the local game-platform service and its admin commands on the service's database.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/platform/PlatformAdmin.h"
#include "tools/platform/PlatformService.h"
#include "tools/platform/PlatformStore.h"

using namespace ORVANE::Tools::Platform;

namespace {

// COL=JSON pairs of `table put`.
std::vector<std::pair<std::string, nlohmann::json>> ReadColumns(const std::vector<std::string>& pairs) {
    // Columns keep the order of the command line, and a name given twice stays in the list twice.
    // The first bad pair throws, so the caller gets either the whole list or nothing.
    std::vector<std::pair<std::string, nlohmann::json>> columns;
    for (const std::string& pair : pairs) {
        // Only the first '=' splits the pair, so the JSON may hold more of them: name="a=b" gives
        // the column name and the string a=b.
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            throw std::invalid_argument("a column is COL=JSON: " + pair.substr(0, 64));
        }
        // The false turns parse exceptions off; bad text comes back as a discarded value, which
        // lets the message name the column. Strings need their JSON quotes: n=5 parses, n=abc does
        // not.
        nlohmann::json value = nlohmann::json::parse(pair.substr(equals + 1), nullptr, false);
        if (value.is_discarded()) {
            throw std::invalid_argument("the value of " + pair.substr(0, equals) + " is not JSON");
        }
        columns.emplace_back(pair.substr(0, equals), std::move(value));
    }
    return columns;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("The local game-platform service");
    app.require_subcommand(1);
    std::string db;
    app.add_option("--db", db, "The service's database file")->required();

    // Parsing writes straight into this struct, so a field keeps its default when its option is
    // not given.
    ServiceOptions serve;
    CLI::App* serveCommand = app.add_subcommand("serve", "Serve the platform's API until SIGTERM");
    // Fallthrough hands options that a subcommand does not know to its parent, so --db may also
    // stand after serve. Nested commands such as app add need it on both levels for --db to reach
    // the top.
    serveCommand->fallthrough();
    serveCommand->add_option("--listen", serve.listen, "HOST:PORT to listen on (port 0: a free port)");
    serveCommand->add_option("--port-file", serve.portFile, "File that receives the port once listening");
    serveCommand->add_option("--auto-approve", serve.autoApprove,
                             "Approve logins at once as the one user of this nickname, and identity checks as an "
                             "adult of this name");
    serveCommand->add_flag("--test-controls", serve.testControls,
                           "Add POST /test/faults, which makes the next requests under a path fail (tests only)");
    serveCommand->add_option("--seed-version-code", serve.seedVersionCode,
                             "Fill empty version tables with one row of this code");
    serveCommand->add_option("--login-seconds", serve.loginSeconds, "How long a device login waits (default 300)")
        ->check(CLI::Range(1, 3600));
    serveCommand->add_option("--tls-cert", serve.tlsCert, "TLS certificate (PEM)");
    serveCommand->add_option("--tls-key", serve.tlsKey, "TLS private key (PEM)");
    serveCommand->add_option("--minor-minutes-per-day", serve.minorMinutesPerDay, "Daily play time of a minor");

    CLI::App* appCommand = app.add_subcommand("app", "Registered apps")->require_subcommand(1);
    appCommand->fallthrough();
    std::string clientId;
    CLI::App* appAdd = appCommand->add_subcommand("add", "Register an app; its token is read from standard input");
    appAdd->fallthrough();
    appAdd->add_option("--client-id", clientId, "The app's client id")->required();

    CLI::App* tableCommand = app.add_subcommand("table", "Data tables")->require_subcommand(1);
    tableCommand->fallthrough();
    std::string className;
    // Stays empty without --updated-at, so PutTableRow can tell a missing time from an explicit 0.
    std::optional<std::int64_t> updatedAt;
    std::vector<std::string> columns;
    CLI::App* tablePut = tableCommand->add_subcommand("put", "Append a row to a table");
    tablePut->fallthrough();
    tablePut->add_option("class", className, "The table")->required();
    tablePut->add_option("--updated-at", updatedAt, "The row's update time in ms (default: now)");
    // Takes the positional words left after class: in "table put Items a=1 b=2", Items is the
    // class and the other two land here.
    tablePut->add_option("columns", columns, "COL=JSON values");

    CLI::App* giftCommand = app.add_subcommand("gift", "Gift codes")->require_subcommand(1);
    giftCommand->fallthrough();
    Admin::GiftCode gift;
    // Kept as text while options are parsed; it becomes gift.content only when the command runs.
    std::string content;
    CLI::App* giftAdd = giftCommand->add_subcommand("add", "Add or replace a gift code");
    giftAdd->fallthrough();
    giftAdd->add_option("--code", gift.code, "The code")->required();
    giftAdd->add_option("--content", content, "The gifts: a JSON array of {\"name\", \"number\"}")->required();
    giftAdd->add_option("--uses", gift.uses, "Redemptions in all (default: no limit)");
    giftAdd->add_option("--per-character", gift.perCharacter, "Redemptions per character (default 1)");
    giftAdd->add_option("--from", gift.from, "Valid from (Unix seconds)");
    giftAdd->add_option("--until", gift.until, "Valid until (Unix seconds)");
    giftAdd->add_flag("--paused", gift.paused, "The code is paused");

    CLI::App* identityCommand = app.add_subcommand("identity", "Identities of the age service")->require_subcommand(1);
    identityCommand->fallthrough();
    std::string userId, state, name;
    CLI::App* identitySet = identityCommand->add_subcommand("set", "Record a user's identity");
    identitySet->fallthrough();
    identitySet->add_option("user", userId, "The user id")->required();
    identitySet->add_option("state", state, "adult, minor or revoked")->required();
    identitySet->add_option("--name", name, "The person's name");

    CLI::App* boardCommand = app.add_subcommand("board", "The announcement board")->require_subcommand(1);
    boardCommand->fallthrough();
    std::string title, body;
    CLI::App* boardAdd = boardCommand->add_subcommand("add", "Add an announcement");
    boardAdd->fallthrough();
    boardAdd->add_option("--title", title, "The title")->required();
    boardAdd->add_option("--body", body, "The text")->required();

    // On a parse error or a help request this macro prints the text and returns from main with the
    // parser's exit code. Below it, the required options of the chosen command are therefore set.
    CLI11_PARSE(app, argc, argv);
    try {
        if (serveCommand->parsed()) {
            // --db belongs to the whole program rather than to serve, so it has to be copied into
            // the options before the service starts.
            serve.db = db;
            return Serve(serve);
        }
        // Reached by the admin commands only, since serve has returned above and opens its
        // database through its own options.
        PlatformStore store(db);
        // The chain tests the innermost commands; their parents each require one subcommand, so
        // one of these branches matches.
        if (appAdd->parsed()) {
            // Reads to end of file, so whoever pipes the token in must close the pipe or the
            // command keeps waiting. The token stays out of the argument list this way.
            std::string token(std::istreambuf_iterator<char>(std::cin), {});
            // Drops the line ending that echo or a text file adds: "abc\r\n" becomes "abc". Line
            // breaks inside the token stay.
            while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) {
                token.pop_back();
            }
            Admin::AddApp(store, clientId, token);
        } else if (tablePut->parsed()) {
            std::printf("%s\n", Admin::PutTableRow(store, className, updatedAt, ReadColumns(columns)).c_str());
        } else if (giftAdd->parsed()) {
            // With exceptions off, text that is not JSON does not throw here but reaches AddGift
            // as a discarded value.
            gift.content = nlohmann::json::parse(content, nullptr, false);
            Admin::AddGift(store, gift);
        } else if (identitySet->parsed()) {
            Admin::SetIdentity(store, userId, state, name);
        } else if (boardAdd->parsed()) {
            Admin::AddBoardItem(store, title, body);
        }
        return 0;
    } catch (const std::exception& error) {
        // Errors from the service, the store and ReadColumns all end here as one line on stderr
        // and exit code 1, so stdout carries nothing but a command's result.
        std::fprintf(stderr, "orvane_platform: %s\n", error.what());
        return 1;
    }
}
