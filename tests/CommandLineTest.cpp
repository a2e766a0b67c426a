// The command line as a player or a script meets it: run limits, screenshots, subcommands and global options,
// one game per data dir, stop signals, and the tools' plain errors.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/DataDirLock.h"
#include "tests/CliSupport.h"

namespace ORVANE::Journeys {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Waits until a game holds the data dir's lock (so it has set up its signals), or the child ends.
::testing::AssertionResult WaitForLock(const std::string& dataDir, ChildProcess& game) {
    // The limit keeps a game that hangs during its start from hanging the test too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string error;
        // The probe tries to take the lock itself; being refused is the sign that the game has it.
        if (!Engine::DataDirLock::Acquire(dataDir, error)) {
            return ::testing::AssertionSuccess();
        }
        // Gives the lock back at once, since the game could not take it while the probe holds it.
        Engine::DataDirLock::Release();
        if (!game.running()) {
            return ::testing::AssertionFailure() << "the game ended";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ::testing::AssertionFailure() << "the game never took the data dir lock";
}

TEST(CommandLine, RunLimitsOutOfRangeAreRefusedWithTheOptionAndItsRange) {
    // Two kinds of refusal are told apart: text that reads as a number but lies outside the range,
    // including NaN and infinities, and text that is no number, such as 5s or an empty value. The
    // message repeats the value as it was typed.
    const struct {
        const char* option;
        const char* value;
        const char* says;
    } cases[] = {
        {"--seconds", "NaN", "--seconds: NaN is out of range (0 to 1000000)"},
        {"--seconds", "nan", "--seconds: nan is out of range (0 to 1000000)"},
        {"--seconds", "inf", "--seconds: inf is out of range (0 to 1000000)"},
        {"--seconds", "-inf", "--seconds: -inf is out of range (0 to 1000000)"},
        {"--seconds", "1e400", "--seconds: 1e400 is out of range (0 to 1000000)"},
        {"--seconds", "1000000.5", "--seconds: 1000000.5 is out of range (0 to 1000000)"},
        {"--seconds", "-0.5", "--seconds: -0.5 is out of range (0 to 1000000)"},
        {"--seconds", "ten", "--seconds: ten is not a number"},
        {"--seconds", "", "--seconds:  is not a number"},
        {"--seconds", "5s", "--seconds: 5s is not a number"},
        {"--frames", "99999999999999999999",
         "--frames: 99999999999999999999 is out of range (a whole number from 0 to "
         "100000000)"},
        {"--frames", "100000001", "--frames: 100000001 is out of range (a whole number from 0 to 100000000)"},
        {"--frames", "-1", "--frames: -1 is out of range (a whole number from 0 to 100000000)"},
        {"--frames", "1.5", "--frames: 1.5 is out of range (a whole number from 0 to 100000000)"},
        {"--frames", "NaN", "--frames: NaN is out of range (a whole number from 0 to 100000000)"},
        {"--frames", "many", "--frames: many is not a number"},
    };
    // One data dir serves all runs, which works because Orvane waits for each game to end before
    // the next one starts.
    TempFolder data("limits");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        const auto result = Orvane({"--headless", "--data-dir", data.str(), c.option, c.value});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(Contains(result.err, std::string("orvane: ") + c.says)) << result.err;
        EXPECT_FALSE(Contains(result.err, "179769313486231570")) << result.err;
    }
    // The ends of the ranges run.
    EXPECT_EQ(Orvane({"--headless", "--data-dir", data.str(), "--frames", "0"}).exitCode, 0);
    EXPECT_EQ(Orvane({"--headless", "--data-dir", data.str(), "--seconds", "0.05"}).exitCode, 0);
    // A leading plus sign is accepted, and both limits may be given together.
    EXPECT_EQ(Orvane({"--headless", "--data-dir", data.str(), "--seconds", "+0", "--frames", "+2"}).exitCode, 0);
}

// Zero frames is a valid limit by itself, as the test above shows; it is refused here because a
// screenshot needs a drawn frame.
TEST(CommandLine, ScreenshotOfNoFrameWritesNothing) {
    TempFolder data("screenshot");
    const fs::path picture = data.path() / "shot.png";
    const auto result = Orvane({"--data-dir", data.str(), "--frames", "0", "--screenshot", picture.string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(Contains(result.err, "--frames 0 draws none")) << result.err;
    EXPECT_FALSE(fs::exists(picture));
}

TEST(CommandLine, UnknownSubcommandsAreNamed) {
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"play-now"}, "orvane: 'play-now' is not a subcommand of 'orvane' (its subcommands: "},
        {{"prefs", "show"}, "orvane: 'show' is not a subcommand of 'orvane prefs' (its subcommands: dump)"},
        {{"crypt", "hash", "x"},
         "orvane: 'hash' is not a subcommand of 'orvane crypt' (its subcommands: encrypt, "
         "decrypt)"},
        {{"chart", "lint"}, "orvane: 'lint' is not a subcommand of 'orvane chart'"},
        {{"prefs"}, "orvane: 'orvane prefs' needs a subcommand: dump"},
    };
    // Only part of the error output is compared, so the messages may go on after the expected
    // text, as with the open list of subcommands in the first case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        const auto result = Orvane(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(Contains(result.err, c.says)) << result.err;
    }
}

TEST(CommandLine, GlobalOptionsWorkAfterAnySubcommand) {
    ContentCopy content;
    TempFolder data("global-options");
    // Another key in the data dir's settings shows that --data-dir was read.
    WriteText(data.path() / "config.json", R"({"StringKey": {"value": "AnotherKey123456", "secret": true}})");
    // The baseline uses the default settings; it is needed below to show that the other key took
    // effect.
    const auto plain = Orvane({"crypt", "encrypt", "hello"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const auto before = Orvane({"--data-dir", data.str(), "crypt", "encrypt", "hello"});
    const auto after = Orvane({"crypt", "encrypt", "hello", "--data-dir", data.str(), "--content", content.str()});
    ASSERT_EQ(after.exitCode, 0) << after.err;
    // Equality shows that the position of the options does not matter. It would also hold if both
    // runs ignored the data dir, which the comparison with the baseline rules out.
    EXPECT_EQ(after.out, before.out);
    EXPECT_NE(after.out, plain.out);

    const std::string chart = (content.path() / "Levels/Chapter1/AuroraDrift/Chart_EZ.txt").string();
    const auto check = Orvane({"chart", "check", chart, "--content", content.str(), "--data-dir", data.str()});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    const auto dump = Orvane({"prefs", "dump", "--data-dir", data.str()});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    // The dump prints the path of its store, which shows that the data dir given after the
    // subcommand was used.
    EXPECT_TRUE(Contains(dump.out, (data.path() / "playerprefs.json").string())) << dump.out;
}

TEST(CommandLine, ASecondGameOnTheSameDataDirSaysSoAndExitsTwo) {
    TempFolder data("one-game");
    // No frame or time limit is given, so this game keeps running until it gets the signal below.
    ChildProcess first(ORVANE_EXECUTABLE, {"--headless", "--data-dir", data.str()});
    // Without this wait the second game could take the lock first, and the wrong one would be
    // refused.
    ASSERT_TRUE(WaitForLock(data.str(), first));

    const auto second = Orvane({"--headless", "--frames", "1", "--data-dir", data.str()});
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(Contains(second.err, "orvane: another game is already running on the data dir " + data.str()))
        << second.err;
    // Tools that only read take no lock.
    EXPECT_EQ(Orvane({"prefs", "dump", "--data-dir", data.str()}).exitCode, 0);

    first.Signal(SIGTERM);
    const auto ended = first.Wait();
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    // The same command that was refused above now runs, so the first game gave up the lock when it
    // ended.
    EXPECT_EQ(Orvane({"--headless", "--frames", "1", "--data-dir", data.str()}).exitCode, 0);
}

TEST(CommandLine, HangupInterruptAndTerminateAllQuitCleanly) {
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        TempFolder data("stop-signal");
        ChildProcess game(ORVANE_EXECUTABLE, {"--headless", "--data-dir", data.str()});
        // A signal sent before the game has set up its handling would simply kill the process, so
        // the test waits for the lock first.
        ASSERT_TRUE(WaitForLock(data.str(), game));
        game.Signal(signal);
        const auto result = game.Wait();
        // Zero means that the process was not killed by a signal but ended by itself; the exit
        // code below then shows a normal quit.
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
}

TEST(CommandLine, EncryptingTextThatIsNotUtf8WarnsOfTheReplacement) {
    ChildProcess::Options input;
    // The bytes E9 and FF are each invalid here. The argument - makes the command read its
    // standard input.
    input.input = "caf\xE9 \xFF\n";
    const auto replaced = Orvane({"crypt", "encrypt", "-"}, input);
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_TRUE(Contains(replaced.err, "not valid UTF-8")) << replaced.err;
    // Each bad byte becomes U+FFFD, written as EF BF BD. The argument has no line break, so equal
    // output also shows that the one ending the input is not encrypted.
    EXPECT_EQ(replaced.out, Orvane({"crypt", "encrypt", "caf\xEF\xBF\xBD \xEF\xBF\xBD"}).out);

    // The same word with its accent as valid UTF-8, C3 A9, must bring no warning.
    input.input = "caf\xC3\xA9\n";
    const auto clean = Orvane({"crypt", "encrypt", "-"}, input);
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.err, "");
}

TEST(CommandLine, PrefsDumpKeepsTheBuiltInSecretKeysWhateverTheSettingHolds) {
    TempFolder data("secret-keys");
    // A real cipher text is used so that the stored value looks like one the game wrote. The last
    // character of the output is its line break and is cut off before the value goes into the JSON
    // string.
    const std::string body = Orvane({"crypt", "encrypt", R"({"IntDict": {}})"}).out;
    WriteText(data.path() / "playerprefs.json",
              R"({"strings": {"sbvukgchimke": ")" + body.substr(0, body.size() - 1) + R"(", "Name": "plain"}})");
    // None of these is an array of strings: a number, a single string, an object, and an array
    // with a number in it. Even the bare name of the secret key and the partly usable array are
    // refused.
    for (const char* setting : {"5", "\"sbvukgchimke\"", "{\"a\": 1}", "[1, \"Name\"]"}) {
        SCOPED_TRACE(setting);
        WriteText(data.path() / "config.json", std::string("{\"SecretPreferenceKeys\": ") + setting + "}");
        const auto result = Orvane({"prefs", "dump", "--data-dir", data.str()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(Contains(result.out, R"("sbvukgchimke": "<secret>")")) << result.out;
        // The first 16 characters of the cipher text are enough to notice it leaking anywhere in
        // the dump.
        EXPECT_FALSE(Contains(result.out, body.substr(0, 16))) << result.out;
        EXPECT_TRUE(Contains(result.err, "SecretPreferenceKeys is not a JSON array of key names")) << result.err;
    }
}

TEST(CommandLine, AStoreBodyThatDecryptsButIsNotJsonSaysSoWithoutQuotingIt) {
    TempFolder data("store-body");
    // The first text is not JSON at all; the second starts as JSON but opens 100 arrays that are
    // never closed.
    for (const std::string& plain : {std::string("PLAINWORD is no JSON"), "{\"IntDict\": " + std::string(100, '[')}) {
        const std::string body = Orvane({"crypt", "encrypt", plain}).out;
        WriteText(data.path() / "playerprefs.json",
                  R"({"strings": {"sbvukgchimke": ")" + body.substr(0, body.size() - 1) + R"("}})");
        const auto result = Orvane({"prefs", "dump", "--decrypt", "--data-dir", data.str()});
        // Bad stored data exits with 1, unlike the command line mistakes above, which exit with 2.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(Contains(result.err, "orvane prefs dump: the store body decrypts, but it ")) << result.err;
        // Each check watches for one of the two texts: decrypted content must stay out of the
        // error output, even as a quoted fragment.
        EXPECT_FALSE(Contains(result.err, "PLAINWORD")) << result.err;
        EXPECT_FALSE(Contains(result.err, "[[[")) << result.err;
    }
}

} // namespace
} // namespace ORVANE::Journeys
