/*
 * Checks keyword lookup, formatting, stored language, symbol coding and per-language pictures
 * against small files written for each test, then checks the shipped keyword files. The fixture
 * writes only an English and a Japanese table and points the resource root at them, so a Korean
 * load finds no file. The tests load or select a language, translate, and compare both the
 * returned string and the messages logged on the way. The language sits in the preference store
 * and the tables behind static calls, so each test picks its language before it relies on one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/host/HeadlessHost.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"
#include "services/global/OrvPrefs.h"
#include "services/language/LanguageManager.h"
#include "services/utils/tools/StringEncryptor.h"
#include "services/utils/tools/StringHelper.h"

using ORVANE::Global::OrvPrefs;
using ORVANE::Language::LanguageManager;
using ORVANE::Language::LanguageType;

namespace {

namespace fs = std::filesystem;

class LanguageManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running side by side from
        // sharing, and deleting, each other's files.
        _root = fs::temp_directory_path() / ("orvane-lang-" + std::to_string(::getpid()));
        fs::create_directories(_root / "Languages/Keyword");
        // The lines differ on purpose: endings of \r\n, \n and a lone \r, a value with raw spaces,
        // a key with an empty value, a key with no separator, and a repeated key.
        Write("en", "basic.ok OK\r\n"
                    "basic.two first second third\n"
                    "basic.spaced Got#space#{0}#space#items\r"
                    "basic.lines one\\ntwo\n"
                    "basic.both English#space#text\n"
                    "basic.blank \n"
                    "basic.bare\n"
                    "basic.ok Later duplicate\n"
                    "basic.symbols a#space#\\n#space#b\n"
                    "basic.chain {0}/{1}\n");
        // Japanese lacks most of the English keys, which exercises the fallback, and has one key
        // of its own that English lacks.
        Write("jp", "basic.both 日本語\n"
                    "basic.jponly だけ\n"
                    "basic.ok 最初\n"
                    "basic.ok 二番目\n");
        Engine::Resources::SetRoot(_root.string());
    }
    void TearDown() override { fs::remove_all(_root); }

    void Write(const std::string& abbr, const std::string& text) {
        // Binary mode writes the line endings exactly as given; text mode could translate them on
        // some platforms.
        std::ofstream(_root / "Languages/Keyword" / (abbr + ".txt"), std::ios::binary) << text;
    }

    fs::path _root;
};

} // namespace

TEST_F(LanguageManagerTest, ReadsKeyAndValueOfEachLine) {
    LanguageManager::LoadKeyword(LanguageType::English);
    EXPECT_TRUE(LanguageManager::IsLoaded());
    EXPECT_EQ(LanguageManager::Translate("basic.ok"), "OK"); // the first line of a key wins
    // A raw space ends the value, so "first second third" yields only "first". Spaces meant to be
    // shown have to be written as #space#, as in the next case.
    EXPECT_EQ(LanguageManager::Translate("basic.two"), "first");
    EXPECT_EQ(LanguageManager::Translate("basic.spaced"), "Got {0} items");
    EXPECT_EQ(LanguageManager::Translate("basic.lines"), "one\ntwo");
    EXPECT_EQ(LanguageManager::Translate("basic.symbols"), "a \n b");
    // Capturing starts only now, so the exact list below holds nothing but the messages of the two
    // empty values.
    Engine::LogCapture log;
    EXPECT_EQ(LanguageManager::Translate("basic.bare"), "");
    EXPECT_EQ(LanguageManager::Translate("basic.blank"), "");
    // A key with nothing after its space and a key with no space at all give the same empty string
    // and the same warning.
    EXPECT_EQ(log.Messages(Engine::LogType::Warning),
              (std::vector<std::string>{"The value of keybasic.bare in langEnglish is invalid",
                                        "The value of keybasic.blank in langEnglish is invalid"}));
}

TEST_F(LanguageManagerTest, FallsBackToEnglish) {
    LanguageManager::LoadKeyword(LanguageType::Japanese);
    Engine::LogCapture log;
    EXPECT_EQ(LanguageManager::Translate("basic.both"), "日本語");
    EXPECT_EQ(LanguageManager::Translate("basic.ok"), "最初");
    // Both keys exist in Japanese, so neither lookup may have logged the fallback error.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);

    // Japanese has no basic.lines: the English value is returned, and the error names the language
    // that lacked it.
    EXPECT_EQ(LanguageManager::Translate("basic.lines"), "one\ntwo");
    EXPECT_EQ(log.Messages(Engine::LogType::Error),
              (std::vector<std::string>{"Cannot find value of keybasic.lines in langJapanese"}));

    // Passing true reads the English table even though Japanese has the key. A key found only in
    // Japanese is therefore unknown in the next line.
    EXPECT_EQ(LanguageManager::Translate("basic.both", true), "English text");
    EXPECT_EQ(LanguageManager::Translate("basic.jponly", true), "<UNKNOWN>");
    EXPECT_EQ(LanguageManager::Translate("missing.everywhere"), "<UNKNOWN>");
    // The marker for an unknown key comes back as it is, with no attempt to fill in the argument.
    EXPECT_EQ(LanguageManager::TranslateFormat("missing.everywhere", 1), "<UNKNOWN>");
}

TEST_F(LanguageManagerTest, TranslateFormatReplacesPlaceholdersInOrder) {
    LanguageManager::LoadKeyword(LanguageType::English);
    EXPECT_EQ(LanguageManager::TranslateFormat("basic.spaced", 5), "Got 5 items");
    EXPECT_EQ(LanguageManager::TranslateFormat("basic.spaced", 1.5f), "Got 1.5 items");
    // With no arguments there is nothing to replace, so the placeholder stays visible.
    EXPECT_EQ(LanguageManager::TranslateFormat("basic.spaced", std::vector<std::string>{}), "Got {0} items");
    // Replacing {0} by "{1}" turns "{0}/{1}" into "{1}/{1}"; replacing {1} by "x" then hits both
    // places.
    EXPECT_EQ(LanguageManager::TranslateFormat("basic.chain", "{1}", "x"),
              "x/x"); // a later placeholder is replaced too
    Engine::LogCapture log;
    EXPECT_EQ(LanguageManager::TranslateFormat("basic.bare", 1), "");
    // "OK" has no placeholders, so each of the two arguments logs an error with its own index
    // while the value stays unchanged. The empty value above adds no such error.
    EXPECT_EQ(LanguageManager::TranslateFormat("basic.ok", "a", true), "OK");
    EXPECT_EQ(log.Messages(Engine::LogType::Error),
              (std::vector<std::string>{"Cannot find symbol index[0] of keybasic.ok in langEnglish",
                                        "Cannot find symbol index[1] of keybasic.ok in langEnglish"}));
}

TEST_F(LanguageManagerTest, LanguageIsStoredAndNormalised) {
    EXPECT_EQ(LanguageManager::UsingLanguage(), LanguageType::SimChinese);
    // 15 lies between TradChinese (10) and English (20) and is no language, so English is stored
    // instead.
    LanguageManager::SetUsingLanguage(static_cast<LanguageType>(15));
    EXPECT_EQ(OrvPrefs::GetInt("Lang_Type", 0), 20);
    LanguageManager::SetUsingLanguage(LanguageType::Korean);
    EXPECT_EQ(LanguageManager::UsingLanguage(), LanguageType::Korean);

    // Writing to the store directly goes around the check in SetUsingLanguage, which is the only
    // way to get 33 in here.
    OrvPrefs::SetInt("Lang_Type", 33); // an invalid stored value becomes English when the tables load
    LanguageManager::LoadKeyword();
    EXPECT_EQ(LanguageManager::UsingLanguage(), LanguageType::English);

    EXPECT_EQ(LanguageManager::Abbr(LanguageType::TradChinese), "zh_tw");
    // Unlike the setter, Abbr does not replace an invalid value by English but throws.
    EXPECT_THROW(LanguageManager::Abbr(static_cast<LanguageType>(15)), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(LanguageManager::AllLanguages().size(), 5u);
    EXPECT_EQ(LanguageManager::AllLanguages()[2], LanguageType::English);
}

TEST_F(LanguageManagerTest, MissingFileLeavesItsTableEmpty) {
    OrvPrefs::SetInt("Lang_Type", static_cast<int>(LanguageType::Korean));
    Engine::LogCapture log;
    // No LoadKeyword call comes first in this test, so Translate has to load the tables itself.
    // The Korean one stays empty and the answer comes from English.
    EXPECT_EQ(LanguageManager::Translate("basic.ok"), "OK"); // loads on first use; kr is missing
    EXPECT_TRUE(log.ContainsError("LanguageManager: the language file \"Languages/Keyword/kr\" is missing."));
    EXPECT_TRUE(log.ContainsError("Cannot find value of keybasic.ok in langKorean"));

    // Loading another language replaces the current table and keeps English.
    LanguageManager::LoadKeyword(LanguageType::Japanese);
    EXPECT_EQ(LanguageManager::Translate("basic.jponly"), "だけ");
}

TEST_F(LanguageManagerTest, SymbolCoding) {
    EXPECT_EQ(LanguageManager::EncodeSymbols("a b\nc"), "a#space#b\\nc");
    EXPECT_EQ(LanguageManager::DecodeSymbolsAndReturn("a#space#b\\nc"), "a b\nc");
    // This form decodes only the spaces and leaves the backslash and n as two characters.
    EXPECT_EQ(LanguageManager::DecodeSymbols("a#space#b\\nc"), "a b\\nc");
    // "#space#" is decoded first, so an encoded backslash before it still forms a line break.
    EXPECT_EQ(LanguageManager::DecodeSymbolsAndReturn("\\#space#n"), "\\ n");
}

TEST_F(LanguageManagerTest, PicturesArePerLanguage) {
    fs::create_directories(_root / "Languages/Images/title");
    const std::string png = ORVANE::Utils::Tools::StringEncryptor::FromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    // Only Japanese gets a picture, so the Korean requests show that pictures, unlike keywords,
    // have no fallback to another language.
    std::ofstream(_root / "Languages/Images/title/jp.png", std::ios::binary) << png;
    LanguageManager::SetUsingLanguage(LanguageType::Japanese);
    EXPECT_TRUE(LanguageManager::GetImageInResImmediately("title"));
    EXPECT_FALSE(LanguageManager::GetImageInResImmediately("title", LanguageType::Korean));
    EXPECT_FALSE(LanguageManager::GetImageInResImmediately("missing"));

    // The asynchronous forms complete on the main thread of a running frame loop.
    Engine::HeadlessHost host;
    auto request = LanguageManager::GetImageOperationInRes("title");
    auto found = LanguageManager::GetImageInRes("title");
    auto other = LanguageManager::GetImageInRes("title", LanguageType::Korean);
    // The results are read only after all three loads complete. A load that finds no picture
    // completes too, with an empty result.
    ASSERT_TRUE(host.RunUntil([&] { return request.isDone() && found.IsCompleted() && other.IsCompleted(); }, 600));
    EXPECT_TRUE(request.asset());
    EXPECT_TRUE(found.Result());
    EXPECT_FALSE(other.Result());
}

// The shipped keyword files: all five exist, English holds every key any of them holds, and no file names a key
// twice.
TEST(LanguageFilesTest, ShippedFilesAreCompleteInEnglish) {
    auto keysOf = [](const std::string& abbr) {
        const auto asset = Engine::Resources::Load<Engine::TextAsset>("Languages/Keyword/" + abbr);
        EXPECT_TRUE(asset) << abbr;
        // A multiset keeps repeated keys, so the counts further down can tell a duplicate from a
        // single entry.
        std::multiset<std::string> keys;
        // The failure is already recorded above; the empty set lets the remaining languages still
        // be checked.
        if (!asset) {
            return keys;
        }
        for (const auto& line : ORVANE::Utils::Tools::StringHelper::FastSplit(asset->text(), "\n", false)) {
            if (line.empty()) {
                continue;
            }
            EXPECT_EQ(line.find('\r'), std::string::npos) << abbr;
            // Splits into key, value and remainder. "a.b one two" would leave "two" in the third
            // field, text that a lookup would cut off.
            const auto fields = ORVANE::Utils::Tools::StringHelper::FastSplit(line, " ", 3, false);
            EXPECT_FALSE(fields[1].empty()) << abbr << ": " << line;
            EXPECT_TRUE(fields[2].empty()) << abbr << ": a raw space in the value of " << line;
            keys.insert(fields[0]);
        }
        return keys;
    };
    const auto english = keysOf("en");
    // Without this, an empty English file would pass the loop below unnoticed.
    EXPECT_GT(english.size(), 0u);
    for (const auto& key : english) {
        EXPECT_EQ(english.count(key), 1u) << key;
    }
    for (const char* abbr : {"zh_cn", "zh_tw", "jp", "kr"}) {
        const auto keys = keysOf(abbr);
        for (const auto& key : keys) {
            EXPECT_EQ(keys.count(key), 1u) << abbr << ": " << key;
            // English is the fallback table, so a key missing there would show as <UNKNOWN> in
            // each language that lacks it.
            EXPECT_EQ(english.count(key), 1u) << abbr << " has a key English lacks: " << key;
        }
    }
}
