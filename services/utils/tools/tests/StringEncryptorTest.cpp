/*
 * Pins down the exact output of the string encryption, the digests and the Inverse transform, so
 * that texts stored earlier stay readable. Encrypt and Decrypt take their key from the StringKey
 * and StringIV settings unless a Key is passed, and the fixture sets both to the same values as
 * kTestKey. Fixed cipher texts are compared as well as round trips, because a change made to both
 * directions at once would still pass a round trip.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <climits>
#include <string>
#include <string_view>

#include "engine/core/Config.h"
#include "engine/core/Exceptions.h"
#include "services/utils/tools/StringEncryptor.h"

using Engine::ArgumentException;
using Engine::FormatException;
using ORVANE::Utils::Tools::CryptographicException;
using ORVANE::Utils::Tools::StringEncryptor;

namespace {

const StringEncryptor::Key kTestKey{"0123456789abcdef", "fedcba9876543210"};

class StringEncryptorTest : public testing::Test {
protected:
    // Runs before each test and puts the known key back, which matters because Config outlives a
    // test and some tests below change or load settings.
    void SetUp() override {
        Engine::Config::Set("StringKey", "0123456789abcdef");
        Engine::Config::Set("StringIV", "fedcba9876543210");
    }
};

} // namespace

TEST_F(StringEncryptorTest, KnownAnswerWithTheSettingsKey) {
    EXPECT_EQ(StringEncryptor::Encrypt("abc"), "KOwxrmHLjOKH8OSUGG1Hzw==");
    // The same key passed explicitly must give the same text as the settings did, so both ways of
    // supplying it lead to one cipher.
    EXPECT_EQ(StringEncryptor::Encrypt("abc", kTestKey), "KOwxrmHLjOKH8OSUGG1Hzw==");
    EXPECT_EQ(StringEncryptor::Decrypt("KOwxrmHLjOKH8OSUGG1Hzw=="), "abc");
}

TEST_F(StringEncryptorTest, BlankTextsPassUnchanged) {
    // The last entry is the ideographic space U+3000 in UTF-8, so blank covers more than ASCII
    // white space. Such texts are neither encrypted nor rejected by Decrypt.
    for (const char* blank : {"", " ", "\t\r\n", "\xE3\x80\x80"}) {
        EXPECT_EQ(StringEncryptor::Encrypt(blank), blank);
        EXPECT_EQ(StringEncryptor::Decrypt(blank), blank);
    }
}

TEST_F(StringEncryptorTest, RoundTripsAndIsDeterministic) {
    const std::string texts[] = {
        "Best_Performances",
        "a",
        "with spaces and symbols !@#$%^&*()",
        "中文，測試",
        "日本語のテキスト",
        "한국어",
        "line1\nline2\r\nline3\r",
        "\xF0\x9F\x98\x80 emoji \xF0\x9D\x84\x9E",
        " padded ",
        std::string(1000, 'x'),
    };
    for (const auto& text : texts) {
        const std::string cipher = StringEncryptor::Encrypt(text);
        // Equal input gives equal output because the initialisation vector is part of the fixed
        // key and not drawn anew for each call.
        EXPECT_EQ(cipher, StringEncryptor::Encrypt(text));
        EXPECT_NE(cipher, text);
        EXPECT_EQ(StringEncryptor::Decrypt(cipher), text);
    }
}

TEST_F(StringEncryptorTest, PlainTextCarriesTheByteOrderMark) {
    // 13 bytes plus the 3-byte mark fill one block exactly, so the padding adds a second one: 32 bytes, 44 characters.
    EXPECT_EQ(StringEncryptor::Encrypt("abcdefghijklm").size(), 44u);
    // Counts the raw bytes behind the 44 characters: Base64 writes 4 characters for each started
    // group of 3 bytes, and 32 bytes make 11 groups.
    const std::string bytes = StringEncryptor::FromBase64(StringEncryptor::Encrypt("abcdefghijklm"));
    EXPECT_EQ(bytes.size(), 32u);
}

// These cipher texts hold plain bytes that Encrypt would not produce itself. A missing mark is
// accepted, a second mark stays in the text, and an invalid byte comes back as U+FFFD, which is EF
// BF BD in UTF-8.
TEST_F(StringEncryptorTest, DecryptDropsOnlyOneLeadingMarkAndRepairsInvalidUtf8) {
    EXPECT_EQ(StringEncryptor::Decrypt("iKctK7bMB4Zy2AO4/A3fUg=="), "abc");           // no mark at all
    EXPECT_EQ(StringEncryptor::Decrypt("+Mte+pc9LowJ7yOvZCqEnA=="), "\xEF\xBB\xBFx"); // mark, mark, x
    EXPECT_EQ(StringEncryptor::Decrypt("4fDHafhnT+zxE42jOjzF7w=="), "a\xEF\xBF\xBD"
                                                                    "b"); // a FF b
    EXPECT_EQ(StringEncryptor::Decrypt("JWUriqnV/hq4eeHOaaEl3/X+oUnP0gi2OYJP0zQJ5u4="), "中文，測試\n第二行");
}

TEST_F(StringEncryptorTest, DecryptErrors) {
    struct Case {
        const char* text;
        // Separates the two stages of Decrypt: text that is not strict Base64 fails with
        // FormatException, while text that decodes but cannot be decrypted fails with
        // CryptographicException.
        bool format; // else cryptographic
    };
    const Case cases[] = {
        {"abc", true},                       // length not a multiple of 4
        {"ab=c", true},                      // padding inside
        {"ab c", true},                      // white space inside
        {"QUJD\n", true},                    // trailing line break
        {"a===", true},                      // three padding characters
        {"QUJD", false},                     // three bytes: not a whole block
        {"KOwxrmHLjOKH8OSUGG1Hzw", true},    // padding missing
        {"AAAAAAAAAAAAAAAAAAAAAA==", false}, // one block whose padding does not check
    };
    for (const auto& c : cases) {
        if (c.format) {
            EXPECT_THROW(StringEncryptor::Decrypt(c.text), FormatException) << c.text;
        } else {
            EXPECT_THROW(StringEncryptor::Decrypt(c.text), CryptographicException) << c.text;
        }
        // Starts with some text so that the check below proves that a failed TryDecrypt empties
        // the output instead of leaving it alone.
        std::string out = "unchanged";
        EXPECT_FALSE(StringEncryptor::TryDecrypt(c.text, out)) << c.text;
        EXPECT_EQ(out, "");
    }
    std::string out;
    EXPECT_TRUE(StringEncryptor::TryDecrypt("KOwxrmHLjOKH8OSUGG1Hzw==", out));
    EXPECT_EQ(out, "abc");
}

// A block decrypted with the wrong key can still end in valid padding by chance, so success alone
// is no proof of the right key. Both outcomes are accepted as long as the original text does not
// appear.
TEST_F(StringEncryptorTest, WrongKeyFailsThePaddingCheckOrGivesOtherText) {
    const StringEncryptor::Key other{"ffffffffffffffff", "fedcba9876543210"};
    std::string out;
    if (StringEncryptor::TryDecrypt("KOwxrmHLjOKH8OSUGG1Hzw==", out, other)) {
        EXPECT_NE(out, "abc");
    } else {
        EXPECT_EQ(out, "");
    }
}

TEST_F(StringEncryptorTest, KeysMustBeSixteenPrintableCharacters) {
    // The first key is one character short at 15, and the IV on the next line is one too long at
    // 17.
    EXPECT_THROW((StringEncryptor::Key{"0123456789abcde", "fedcba9876543210"}), Engine::ArgumentException);
    EXPECT_THROW((StringEncryptor::Key{"0123456789abcdef", "fedcba98765432100"}), Engine::ArgumentException);
    EXPECT_THROW((StringEncryptor::Key{"0123456789abcd\x01f", "fedcba9876543210"}), Engine::ArgumentException);
    // The setting changes after SetUp, and both calls below must notice it, so Encrypt also
    // refuses a bad setting.
    Engine::Config::Set("StringIV", "short");
    EXPECT_THROW(StringEncryptor::CheckSettings(), Engine::ArgumentException);
    EXPECT_THROW(StringEncryptor::Encrypt("abc"), Engine::ArgumentException);
    // The throw itself is checked above; this block only reads the message, which must name what
    // to correct without revealing the value.
    try {
        StringEncryptor::CheckSettings();
    } catch (const Engine::ArgumentException& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("StringIV"), std::string::npos);
        EXPECT_NE(message.find("ORVANE_STRING_IV"), std::string::npos);
        EXPECT_EQ(message.find("short"), std::string::npos); // the value itself is never shown
    }
}

TEST_F(StringEncryptorTest, ShippedSettingsAreValid) {
    Engine::Config::Load(ORVANE_SOURCE_CONTENT, "");
    EXPECT_NO_THROW(StringEncryptor::CheckSettings());
    EXPECT_TRUE(Engine::Config::IsSecret("StringKey"));
    EXPECT_TRUE(Engine::Config::IsSecret("StringIV"));
}

// The comparison is exact, so letter case is part of the contract: MD5 comes in upper case and
// SHA-1 in lower case. The digests cover the bare UTF-8 bytes, without the byte order mark that
// Encrypt adds.
TEST_F(StringEncryptorTest, DigestKnownAnswers) {
    EXPECT_EQ(StringEncryptor::EncryptMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(StringEncryptor::EncryptMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(StringEncryptor::EncryptMD5("中文"), "A7BAC2239FCDCB3A067903D8077C4A07");
    EXPECT_EQ(StringEncryptor::EncryptSHA1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(StringEncryptor::EncryptSHA1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(StringEncryptor::EncryptSHA1("中文"), "7be2d2d20c106eee0836c9bc2b939890a78e8fb3");
}

TEST_F(StringEncryptorTest, InverseWorksOnUtf16CodeUnits) {
    // Each unit is complemented and the order is reversed: c is 0063 and becomes FF9C, which comes
    // first, while a is 0061 and becomes FF9E, which comes last.
    EXPECT_EQ(StringEncryptor::Inverse(std::u16string_view(u"abc")), (std::u16string{0xFF9C, 0xFF9D, 0xFF9E}));
    EXPECT_EQ(StringEncryptor::Inverse(std::string_view("abc")), "\xEF\xBE\x9C\xEF\xBE\x9D\xEF\xBE\x9E");
    // A surrogate pair is reversed unit by unit: D83D DE00 becomes 21FF 27C2.
    EXPECT_EQ(StringEncryptor::Inverse(std::u16string_view(u"\U0001F600")), (std::u16string{0x21FF, 0x27C2}));
    for (const std::string text : {"abc", "中文 text", "\xF0\x9F\x98\x80!", "KOwxrmHLjOKH8OSUGG1Hzw=="}) {
        // Applying Inverse twice must restore the text, since both the complement and the reversal
        // undo themselves.
        EXPECT_EQ(StringEncryptor::Inverse(std::string_view(StringEncryptor::Inverse(std::string_view(text)))), text);
    }
    // U+2026 complements to the lone surrogate DFD9: only the UTF-16 form can carry it.
    const std::u16string ellipsis = u"a\u2026";
    EXPECT_EQ(StringEncryptor::Inverse(std::u16string_view(StringEncryptor::Inverse(std::u16string_view(ellipsis)))),
              ellipsis);
    // The UTF-8 form throws here because a lone surrogate has no valid UTF-8 encoding. Characters
    // from U+2000 to U+27FF complement into the surrogate range D800 to DFFF.
    EXPECT_THROW(StringEncryptor::Inverse(std::string_view("a\xE2\x80\xA6")), Engine::ArgumentException);
    EXPECT_EQ(StringEncryptor::Inverse(std::string_view("")), "");
}

TEST_F(StringEncryptorTest, TextsBeyondTheCiphersIntSizesAreRefusedNotCut) {
    // Address space only: the pages are never written, and the size checks come before any byte is read past the
    // first.
    const size_t size = static_cast<size_t>(INT_MAX) + 4;
    void* pages = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    const std::string_view huge(static_cast<const char*>(pages), size);
    EXPECT_THROW(StringEncryptor::Encrypt(huge), ArgumentException);
    // This input fits an int, but its result does not. 1610612733 bytes plus the 3-byte mark fill
    // whole blocks, so padding adds 16 and gives 1610612752; Base64 turns that into 2147483672
    // characters, above INT_MAX at 2147483647.
    EXPECT_THROW(StringEncryptor::Encrypt(huge.substr(0, static_cast<size_t>(INT_MAX) / 4 * 3)), ArgumentException);
    EXPECT_THROW(StringEncryptor::Decrypt(huge), ArgumentException);
    EXPECT_THROW(StringEncryptor::ToBase64(huge), ArgumentException);
    EXPECT_THROW(StringEncryptor::FromBase64(huge), ArgumentException);
    ::munmap(pages, size);
}
