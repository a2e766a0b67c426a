/*
 * Exercises FileUtil against real files and in-memory streams: format sniffing, path rewriting,
 * delimiter-based reading and whole-file reads. Each test runs in its own temporary directory, and
 * file cases go through Write, which stores bytes and hands back the path to feed to FileUtil.
 * Byte reads finish on a pool worker, so their tasks pass through Wait before the result is
 * checked, while text reads are queried directly. Stream cases use Lines to drain an input into a
 * vector.
 */
#include "common/utils/FileUtil.h"

#include "engine/core/Exceptions.h"
#include "engine/tasks/ThreadPool.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

using Tolvex::Common::Utils::FileUtil;
using Format = FileUtil::BinaryFormat;

namespace {

// SetUp and TearDown bracket each test, so files written by one test are never seen by another.
class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs of the binary apart, and the test name keeps the
        // tests within one run apart.
        _dir =
            std::filesystem::temp_directory_path() / ("orvane-fileutil-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    // Creates or overwrites a file in the test directory. Binary mode stops line ends from being
    // translated, and the string's own length is used, so embedded zero bytes are written too.
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = _dir / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path _dir;
};

// Waits for a task that finishes on another thread, then returns its result (or rethrows its error).
template <class T> T Wait(const Engine::Task<T>& task) {
    // Polls at most 5000 times with a sleep of at least 1 ms, so a stuck task gets about five
    // seconds or a little more before Result is called regardless.
    for (int i = 0; i < 5000 && !task.IsCompleted(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return task.Result();
}

// The read runs on a pool worker; whether the awaiting task resumes there or on the caller depends on which side
// finishes first, so only the result is checked.
Engine::Task<std::string> AwaitBytes(std::string path) {
    // The path is a by-value parameter, so it lives in the coroutine frame and can be moved from
    // here without touching the caller's string.
    const auto bytes = co_await FileUtil::ReadFileAsBytes(std::move(path));
    co_return std::string(bytes.begin(), bytes.end());
}

// Collects parts until the reader returns nullopt, which marks the end of the input; an empty part
// would still be kept. The flag picks ReadUntil when true and ReadLineUntil when false.
std::vector<std::string> Lines(const std::string& text, char16_t delimiter, bool untilOnly) {
    std::istringstream in(text);
    std::vector<std::string> out;
    while (true) {
        auto part = untilOnly ? FileUtil::ReadUntil(in, delimiter) : FileUtil::ReadLineUntil(in, delimiter);
        if (!part) {
            break;
        }
        out.push_back(*part);
    }
    return out;
}

} // namespace

TEST_F(FileUtilTest, DetectFormatByFirstBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        Format expected;
    };
    // Lengths are spelled out where the bytes contain zeros, because a plain literal would be cut
    // at the first one. Three-byte inputs expect UNKNOWN even when they begin like a known
    // signature: "ID3" fails while "ID3\x04" is MP3. A RIFF file counts as WAV whatever its inner
    // type, hence the "AVI " row.
    const Case cases[] = {
        {"short.mp3", std::string("ID3"), Format::UNKNOWN},
        {"tag.mp3", std::string("ID3\x04", 4), Format::MP3},
        {"a.ogg", std::string("OggS\0\0", 6), Format::OGG},
        {"a.zip", std::string("PK\x03\x04rest", 8), Format::ZIP},
        {"a.wav", std::string("RIFF\0\0\0\0WAVE", 12), Format::WAV},
        {"a.avi", std::string("RIFF\0\0\0\0AVI ", 12), Format::WAV},
        {"a.png", std::string("\x89PNG\r\n", 6), Format::PNG},
        {"a.jpg", std::string("\xFF\xD8\xFF\xE0", 4), Format::JPG},
        {"tiny.jpg", std::string("\xFF\xD8\xFF", 3), Format::UNKNOWN},
        {"text.txt", std::string("hello"), Format::UNKNOWN},
        {"empty", std::string(), Format::UNKNOWN},
        {"pk.txt", std::string("PK\x05\x06", 4), Format::UNKNOWN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileUtil::DetectFormat(Write(c.name, c.bytes)), c.expected) << c.name;
    }
    // A path that can't be read as a file, whether missing or a directory, gives UNKNOWN instead
    // of an exception.
    EXPECT_EQ(FileUtil::DetectFormat((_dir / "missing.ogg").string()), Format::UNKNOWN);
    EXPECT_EQ(FileUtil::DetectFormat(_dir.string()), Format::UNKNOWN);
}

TEST_F(FileUtilTest, PathHelpers) {
    // The match is case-sensitive against the lower-case name, as the next check shows.
    EXPECT_TRUE(FileUtil::IsIgnoredFolder("__macosx"));
    EXPECT_FALSE(FileUtil::IsIgnoredFolder("__MACOSX"));
    EXPECT_TRUE(FileUtil::IsIgnoredFolder(".git"));
    EXPECT_TRUE(FileUtil::IsIgnoredFolder("."));
    EXPECT_FALSE(FileUtil::IsIgnoredFolder("songs"));
    EXPECT_EQ(FileUtil::ToLinuxPath("a\\b\\c"), "a/b/c");
    EXPECT_EQ(FileUtil::ToLinuxPath("x:/y\\z w"), "x:/y/z w");

    const std::string root = "/var/mobile/Containers/Data/Application/";
    // The id is 36 characters long, the length of a textual UUID. Everything up to and including
    // "/Documents/" is cut when the path begins with this root, and other paths come back
    // unchanged.
    const std::string id = "0123456789ABCDEF0123456789ABCDEF0123";
    EXPECT_EQ(FileUtil::TrimIOSRoot(root + id + "/Documents/songs/a.ogg"), "songs/a.ogg");
    EXPECT_EQ(FileUtil::TrimIOSRoot("/home/me/Documents/songs/a.ogg"), "/home/me/Documents/songs/a.ogg");
    EXPECT_EQ(FileUtil::TrimIOSRoot(root + "x/Documents/"), root + "x/Documents/"); // too short to cut
}

TEST_F(FileUtilTest, ReadLineUntilStopsAtTheDelimiterOrALineEnd) {
    // "\r\n" must count as a single line end; treated as two, it would add an empty part between
    // "b" and "c".
    EXPECT_EQ(Lines("a,b\r\nc", u',', false), (std::vector<std::string>{"a", "b", "c"}));
    // A lone "\r" or "\n" also ends a part, and the final "\r" doesn't produce an empty last one.
    EXPECT_EQ(Lines("a\rb\nc\r", u',', false), (std::vector<std::string>{"a", "b", "c"}));
    // The delimiter is one UTF-16 unit but three bytes in the stream (E3 80 81), so it has to be
    // matched as a decoded character, not as a byte.
    EXPECT_EQ(Lines("\xE6\x9B\xB2\xE3\x80\x81x", u'\u3001', false), (std::vector<std::string>{"\xE6\x9B\xB2", "x"}));

    std::istringstream in("y,");
    // ReadLineUntil appends to the caller's builder without clearing it, so "x" plus "y" gives
    // "xy". The call at the end of input returns nullopt and leaves the builder alone.
    std::string builder = "x";
    EXPECT_EQ(FileUtil::ReadLineUntil(in, u',', &builder), "xy");
    EXPECT_EQ(FileUtil::ReadLineUntil(in, u',', &builder), std::nullopt);
    EXPECT_EQ(builder, "xy");
}

TEST_F(FileUtilTest, ReadUntilTreatsLineEndsAsText) {
    EXPECT_EQ(Lines("a,b,", u',', true), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Lines("a\nb,c", u',', true), (std::vector<std::string>{"a\nb", "c"}));
    std::istringstream in("p,q");
    // Unlike ReadLineUntil, ReadUntil discards what the builder held, so "old" is replaced by "p".
    std::string builder = "old";
    EXPECT_EQ(FileUtil::ReadUntil(in, u',', &builder), "p");
    EXPECT_EQ(builder, "p");
}

TEST_F(FileUtilTest, ReadFileAsStringDecodesUtf8AcrossBlocks) {
    // The 4095 fillers put the two bytes of one character on either side of offset 4096. A decoder
    // working in 4096-byte blocks must carry the first byte over, or the character would be lost.
    std::string text(4095, 'a');
    text += "\xC3\xA9"; // bytes 4095 and 4096
    text += "end";
    EXPECT_EQ(FileUtil::ReadFileAsString(Write("split.txt", text)).Result(), text);
    EXPECT_EQ(FileUtil::ReadFileAsString(Write("empty.txt", "")).Result(), "");
    // A leading byte order mark is kept as part of the text.
    EXPECT_EQ(FileUtil::ReadFileAsString(Write("bom.txt", "\xEF\xBB\xBFhi")).Result(), "\xEF\xBB\xBFhi");
    // Each malformed sequence becomes one U+FFFD (EF BF BD): the lone FF, and the cut-off pair E6
    // 9B together. The literals are split because "b" and "c" are hex digits and would otherwise
    // extend the escape before them.
    EXPECT_EQ(FileUtil::ReadFileAsString(Write("bad.txt", "a\xFF"
                                                          "b\xE6\x9B"
                                                          "c"))
                  .Result(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD"
              "c");
}

TEST_F(FileUtilTest, ReadFileAsBytesReadsEveryByte) {
    std::string bytes;
    for (int i = 0; i < 100000; ++i) {
        // Since 7 is odd, the low byte of i * 7 runs through all 256 values in every 256 steps, so
        // zeros and line-end bytes are covered.
        bytes += static_cast<char>(i * 7);
    }
    const auto read = Wait(FileUtil::ReadFileAsBytes(Write("data.bin", bytes)));
    EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
    EXPECT_TRUE(Wait(FileUtil::ReadFileAsBytes(Write("empty.bin", ""))).empty());
}

TEST_F(FileUtilTest, ReadFileAsBytesCanBeAwaitedFromATask) {
    EXPECT_EQ(Wait(AwaitBytes(Write("x.bin", "xyz"))), "xyz");
}

TEST_F(FileUtilTest, FileReadsReportMissingFiles) {
    const std::string missing = (_dir / "missing.txt").string();
    // A missing file doesn't throw at the call: the returned task is already faulted, and the
    // error surfaces from Result.
    auto text = FileUtil::ReadFileAsString(missing);
    EXPECT_TRUE(text.IsFaulted());
    EXPECT_THROW(text.Result(), Engine::IOException);
    auto bytes = FileUtil::ReadFileAsBytes(missing);
    try {
        Wait(bytes);
        FAIL() << "no error";
    } catch (const Engine::IOException& e) {
        EXPECT_EQ(std::string(e.what()), "Could not find file '" + missing + "'.");
    }
}
