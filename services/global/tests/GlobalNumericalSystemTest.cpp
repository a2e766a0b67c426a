/*
 * Checks how the three balances are kept in memory, written to the preferences as one encrypted
 * record and read back, and how experience maps to a mirror level. Each balance is multiplied by
 * its configured factor before being joined with "~" and encrypted with a digest; reading reverses
 * this and rejects a record whose digest does not match. Tests either save through the system or
 * store a record built by hand, then relaunch to force a fresh read.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/device/Application.h"
#include "engine/resources/Resources.h"
#include "services/global/GlobalNumericalSystem.h"
#include "services/global/OrvPrefs.h"
#include "services/global/OrvPrefsData.h"
#include "services/utils/tools/StringEncryptor.h"
#include "services/utils/tools/UnicodeText.h"

using ORVANE::Global::GlobalNumericalSystem;
using ORVANE::Global::OrvPrefs;
using ORVANE::Utils::Tools::StringEncryptor;
using ORVANE::Utils::Tools::UnicodeText;

namespace {

namespace fs = std::filesystem;

// The same string is the configured record key and the name of the preference, so Store and Save
// address one entry.
constexpr const char* kTestKey =
    "VGVzdEtleU9mVGhlQ3VycmVuY3lSZWNvcmRGb3JVbml0VGVzdHNPbmx5QW5kTm90aGluZ0Vsc2UuLi4uLi4uLg==";

class GlobalNumericalSystemTest : public testing::Test {
protected:
    // The factors must be set before the first balance is read, since that read already loads the
    // record. They differ from each other, so a factor applied to the wrong balance changes the
    // result.
    void SetUp() override {
        Engine::Config::Set("NumericalRecordKey", kTestKey);
        Engine::Config::Set("NumericalPrismFactor", "3");
        Engine::Config::Set("NumericalFluidiumFactor", "5");
        Engine::Config::Set("NumericalExpFactor", "7");
        Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content-progress");
    }

    // The record as the stored format defines it: the content encrypted and inverted, the inverted digest of the
    // content spliced in 8 units before the end, all encrypted again.
    static std::string HandBuiltRecord(const std::string& content, const std::string& digestOf) {
        const std::u16string body = StringEncryptor::Inverse(UnicodeText::ToUtf16(StringEncryptor::Encrypt(content)));
        const std::u16string digest =
            StringEncryptor::Inverse(UnicodeText::ToUtf16(StringEncryptor::EncryptMD5(digestOf)));
        // Positions count UTF-16 units, not bytes. For a body of n units the digest starts at n -
        // 8 and the last 8 units of the body follow it, so a reader can locate it from the end
        // without knowing n in advance.
        const std::u16string spliced = body.substr(0, body.size() - 8) + digest + body.substr(body.size() - 8);
        return StringEncryptor::Encrypt(UnicodeText::ToUtf8(spliced));
    }

    static void Store(const std::string& record) { OrvPrefs::SetString(kTestKey, record); }

    // Reopens the store and the balances, as a new launch does.
    static void Relaunch() {
        // The order matters: Init takes the record from OrvPrefs, so the store has to be reopened
        // first.
        OrvPrefs::InitPrefs();
        GlobalNumericalSystem::Init();
    }

    static std::vector<fs::path> KeptAside() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(Engine::Application::persistentDataPath())) {
            if (entry.path().filename().string().starts_with("numerical-rejected-")) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    static void ExpectBalances(int prism, int fluidium, int exp) {
        EXPECT_EQ(GlobalNumericalSystem::CurrentPrism(), prism);
        EXPECT_EQ(GlobalNumericalSystem::CurrentFluidium(), fluidium);
        EXPECT_EQ(GlobalNumericalSystem::CurrentExp(), exp);
    }
};

} // namespace

TEST_F(GlobalNumericalSystemTest, FreshInstallReadsZerosAndPrismIsClamped) {
    Engine::LogCapture log;
    // No Init call comes before this: the first read of a balance initialises the system, as the
    // next check confirms.
    ExpectBalances(0, 0, 0);
    EXPECT_TRUE(GlobalNumericalSystem::IsInited());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);

    GlobalNumericalSystem::SetCurrentPrism(-5);
    EXPECT_EQ(GlobalNumericalSystem::CurrentPrism(), 0);
    // One above the limit is cut to 100000, just as -5 became 0. The other two balances have no
    // such range and keep -40 and 250000000.
    GlobalNumericalSystem::SetCurrentPrism(100001);
    EXPECT_EQ(GlobalNumericalSystem::CurrentPrism(), GlobalNumericalSystem::PrismLimit());
    EXPECT_EQ(GlobalNumericalSystem::PrismLimit(), 100000);
    GlobalNumericalSystem::SetCurrentFluidium(-40);
    GlobalNumericalSystem::SetCurrentExp(250000000);
    EXPECT_EQ(GlobalNumericalSystem::CurrentFluidium(), -40);
    EXPECT_EQ(GlobalNumericalSystem::CurrentExp(), 250000000);
}

TEST_F(GlobalNumericalSystemTest, SaveThenAFreshInitGivesTheBalancesBack) {
    GlobalNumericalSystem::SetCurrentPrism(1234);
    GlobalNumericalSystem::SetCurrentFluidium(-56);
    GlobalNumericalSystem::SetCurrentExp(78901);
    GlobalNumericalSystem::Save();
    // Never saved, so a prism balance of 1 after the relaunch would mean that memory had survived
    // instead of the record being read.
    GlobalNumericalSystem::SetCurrentPrism(1);
    Relaunch();
    ExpectBalances(1234, -56, 78901);
}

TEST_F(GlobalNumericalSystemTest, ARecordBuiltByTheFormatReadsBackAndSaveWritesTheSameText) {
    // Stored values are products: 300 / 3 = 100, -250 / 5 = -50 and 7000 / 7 = 1000.
    const std::string record = HandBuiltRecord("300~-250~7000", "300~-250~7000");
    Store(record);
    Relaunch();
    ExpectBalances(100, -50, 1000);

    // The record's text is deterministic, so saving the same balances writes it byte for byte.
    OrvPrefs::SetString(kTestKey, "");
    GlobalNumericalSystem::Save();
    // The entry was emptied before Save, so a match can only come from what Save wrote.
    EXPECT_EQ(OrvPrefs::GetString(kTestKey, ""), record);
}

TEST_F(GlobalNumericalSystemTest, ARecordFromAnotherBodyIsReadFromThatBody) {
    ORVANE::Global::OrvPrefsData body = ORVANE::Global::OrvPrefsData::New();
    // Read back as 9 / 3 = 3, 10 / 5 = 2 and 14 / 7 = 2. GetData hands these out through its
    // parameters and leaves the live balances alone.
    body.StringDict[kTestKey] = HandBuiltRecord("9~10~14", "9~10~14");
    GlobalNumericalSystem::ObscuredInt prism, fluidium, exp;
    GlobalNumericalSystem::GetData(&body, prism, fluidium, exp);
    EXPECT_EQ(prism, 3);
    EXPECT_EQ(fluidium, 2);
    EXPECT_EQ(exp, 2);
    ExpectBalances(0, 0, 0); // the live store has none
}

TEST_F(GlobalNumericalSystemTest, AFieldThatIsNoNumberReadsZero) {
    // One unreadable field does not cost the others: 30 / 3 and 70 / 7 still give 10.
    Store(HandBuiltRecord("30~many~70", "30~many~70"));
    Relaunch();
    ExpectBalances(10, 0, 10);
    Store(HandBuiltRecord("30", "30")); // missing fields are empty
    Relaunch();
    ExpectBalances(10, 0, 0);
}

TEST_F(GlobalNumericalSystemTest, ARejectedRecordReadsZerosAndIsKeptAsideOnce) {
    struct Case {
        const char* name;
        std::string record;
        std::size_t errors;
    };
    // A digest mismatch is rejected without an error, while a record that cannot be taken apart
    // logs one. In the mismatch case the content itself would read as 100, 100 and 100, so zeros
    // prove that it was refused.
    const std::vector<Case> cases = {
        {"digest mismatch", HandBuiltRecord("300~500~700", "300~500~701"), 0},
        {"not Base64", "this is not a record", 1},
        {"too short", StringEncryptor::Encrypt("short"), 1},
        {"inner text broken", StringEncryptor::Encrypt(std::string(60, 'x')), 1},
    };
    // Files pile up in one directory over the whole loop, so the expected number grows by one per
    // case, up to 4.
    std::size_t kept = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.record);
        // Capture begins after Store and is counted before the second Init, so the count covers
        // the relaunch and the reads after it.
        Engine::LogCapture log;
        Relaunch();
        ExpectBalances(0, 0, 0);
        EXPECT_EQ(log.Count(Engine::LogType::Error), c.errors);
        GlobalNumericalSystem::Init(); // reading it again keeps no second copy
        const auto files = KeptAside();
        ASSERT_EQ(files.size(), ++kept);
        bool found = false;
        for (const auto& file : files) {
            // Binary mode keeps the bytes as they are, so the copy can be compared exactly with
            // the rejected record.
            std::ifstream in(file, std::ios::binary);
            found |= std::string(std::istreambuf_iterator<char>(in), {}) == c.record;
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(GlobalNumericalSystemTest, ABalanceWhoseProductWouldWrapIsSavedClamped) {
    GlobalNumericalSystem::SetCurrentPrism(100000);
    GlobalNumericalSystem::SetCurrentFluidium(INT_MIN);
    GlobalNumericalSystem::SetCurrentExp(400000000);
    Engine::LogCapture log;
    GlobalNumericalSystem::Save();
    // Prism fits, as 100000 * 3 = 300000. The other two do not: INT_MIN * 5 is below the int
    // range, and 400000000 * 7 = 2800000000 is above INT_MAX, 2147483647.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    EXPECT_EQ(GlobalNumericalSystem::CurrentExp(), 400000000); // memory keeps the balance
    Relaunch();
    // What returns is the largest balance whose product still fits, by truncating division:
    // -429496729 for fluidium and 306783378 for experience.
    ExpectBalances(100000, INT_MIN / 5, INT_MAX / 7);
}

TEST_F(GlobalNumericalSystemTest, TheShippedFactorsKeepAHundredMillion) {
    Engine::Config::Load(ORVANE_SOURCE_CONTENT, "");
    for (const char* name : {"NumericalPrismFactor", "NumericalFluidiumFactor", "NumericalExpFactor"}) {
        const int factor = Engine::Config::GetInt(name, 0);
        EXPECT_GE(factor, 1) << name;
        // 21 is the largest factor that keeps a balance of 100000000 in an int: 2100000000 fits,
        // while 22 would give 2200000000.
        EXPECT_LE(factor, 21) << name;
        EXPECT_TRUE(Engine::Config::IsSecret(name)) << name;
    }
    EXPECT_EQ(Engine::Config::GetString("NumericalRecordKey").size(), 88u);
    GlobalNumericalSystem::SetCurrentFluidium(100000000);
    GlobalNumericalSystem::SetCurrentExp(-100000000);
    GlobalNumericalSystem::Save();
    Relaunch();
    ExpectBalances(0, 100000000, -100000000);
}

TEST_F(GlobalNumericalSystemTest, MirrorLevelFollowsTheTableRows) {
    struct Case {
        int exp;
        int level;
        int over;
    };
    // Rows begin at 0, 100, 300 and 600.
    for (const Case& c : {Case{-1, 0, 0}, Case{0, 0, 0}, Case{99, 0, 99}, Case{100, 1, 0}, Case{299, 1, 199},
                          Case{300, 2, 0}, Case{5000, 3, 4400}}) {
        // The level is the last row whose start is not above the experience, and the rest is
        // counted from that start: 299 gives row 1 and 299 - 100 = 199. Past the last row the rest
        // keeps growing, 5000 - 600 = 4400, and a negative value gives zero for both.
        const auto [level, over] = GlobalNumericalSystem::GetMirrorLevelAndExpOver(c.exp);
        EXPECT_EQ(level, c.level) << c.exp;
        EXPECT_EQ(over, c.over) << c.exp;
    }
    GlobalNumericalSystem::SetCurrentExp(650);
    EXPECT_EQ(GlobalNumericalSystem::CurrentMirrorLevel(), 3);
}

TEST_F(GlobalNumericalSystemTest, AnEmptyOrMissingTableGivesLevelZero) {
    const fs::path root = fs::path(Engine::Application::persistentDataPath()) / "content-empty";
    // Builds a content root on disk holding nothing but a table without rows. The second half
    // points at a directory that was never created, so there the table asset itself is absent.
    fs::create_directories(root / "DataAssets");
    std::ofstream(root / "DataAssets" / "GlobalNumericalConfigs.asset")
        << R"({"type": "NumericalConfigsObject", "mirrorLevelConfig": [], "resultRewardConfig": {
              "prismRewardsList": [], "prismRewardsRate": [], "expRewardsList": []}})";
    Engine::Resources::SetRoot(root.string());
    auto [level, over] = GlobalNumericalSystem::GetMirrorLevelAndExpOver(500);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(over, 0);

    Engine::Resources::SetRoot((root / "nothing").string());
    std::tie(level, over) = GlobalNumericalSystem::GetMirrorLevelAndExpOver(500);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(over, 0);
}
