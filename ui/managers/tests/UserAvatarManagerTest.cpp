/*
 * Checks the avatar catalogue, the chosen avatar and the encrypted list of unlocked ones through
 * static calls. The fixture points the resources at the test content and loads the English words.
 * Init reads the catalogue and the unlocked list, so a test that stores a list by hand must do so
 * before calling it. The chosen key is different: a value written to the store shows in the next
 * query without another Init.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "services/global/OrvPrefs.h"
#include "services/language/LanguageManager.h"
#include "services/utils/tools/StringEncryptor.h"
#include "ui/managers/UserAvatarManager.h"

using ORVANE::GameUI::Global::Managers::UserAvatarManager;
using ORVANE::Global::OrvPrefs;
using ORVANE::Language::LanguageManager;
using ORVANE::Language::LanguageType;
using ORVANE::Utils::Tools::StringEncryptor;

namespace {

// Derives from the plain gtest class, as these tests need no scene and step no frames. The log
// capture is a member, so every test starts with its own.
class UserAvatarManagerTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content");
        LanguageManager::LoadKeyword(LanguageType::English);
    }
    Engine::LogCapture log;
};

} // namespace

// The encrypted texts serve as names in the store, so encryption has to give the same output for
// the same input. With a random part in it, a saved value could not be found again.
TEST_F(UserAvatarManagerTest, StoreKeysAreTheCipherTextsOfThePlainNames) {
    // What `orvane crypt encrypt User_Avatar_Key` and `... User_Avatar_Unlocked` print with the shipped settings.
    EXPECT_EQ(UserAvatarManager::AvatarPrefsKey(), StringEncryptor::Encrypt("User_Avatar_Key"));
    EXPECT_EQ(UserAvatarManager::UnlockedPrefsKey(), StringEncryptor::Encrypt("User_Avatar_Unlocked"));
    // The literals also pin the cipher settings. If those change, the names change with them and
    // the values in existing saves are no longer found.
    EXPECT_EQ(UserAvatarManager::AvatarPrefsKey(), "PY74Q3s0rNeQIepa/SxWmpEo4/pfy2n2PVVrmg5yJNM=");
    EXPECT_EQ(UserAvatarManager::UnlockedPrefsKey(), "ILemR14nih24VJ1myT3hVYqPduyj/VtKRhbm5RUD/VI=");
}

TEST_F(UserAvatarManagerTest, TheCatalogueKeepsOrderAndReadsTheSecondFieldAsNameKey) {
    UserAvatarManager::Init();
    const auto& dict = UserAvatarManager::AvatarDict();
    // Copied into a vector so that the comparison covers the order of the entries as well as their
    // content.
    std::vector<std::pair<std::string, std::string>> entries(dict.begin(), dict.end());
    const std::vector<std::pair<std::string, std::string>> expected = {{"N001", "default"}, {"N002", "dawn"},
                                                                       {"Q001", "quartz"},  {"A001", "amber"},
                                                                       {"A002", "azure2"},  {"B001", "beryl"}};
    EXPECT_EQ(entries, expected);
    // The one warning is about the entry "nospace", which is left out of the catalogue while the
    // others are kept.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("\"nospace\""));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(UserAvatarManagerTest, FreeAndLockedAvatars) {
    UserAvatarManager::Init();
    // The N and Q keys of the catalogue are free from the start, while A001 has to be unlocked.
    // N999 and Q999 show that the first letter is not enough: a key outside the catalogue counts
    // as locked.
    const struct {
        const char* key;
        bool unlocked;
    } cases[] = {{"N001", true},  {"N002", true},  {"Q001", true},     {"A001", false},
                 {"N999", false}, {"Q999", false}, {"nospace", false}, {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(UserAvatarManager::IsAvatarUnlocked(c.key), c.unlocked) << c.key;
    }

    // The second call repeats a key and the third names one outside the catalogue. Neither may add
    // an entry, so the list below holds A001 once.
    UserAvatarManager::SetAvatarUnlocked("A001");
    UserAvatarManager::SetAvatarUnlocked("A001");
    UserAvatarManager::SetAvatarUnlocked("Z404");
    EXPECT_TRUE(UserAvatarManager::IsAvatarUnlocked("A001"));
    EXPECT_EQ(UserAvatarManager::UnlockedKeys(), std::vector<std::string>{"A001"});
    UserAvatarManager::SetAvatarUnlocked("B001");
    // Unlocking writes the store by itself. The value is the encrypted JSON array, without spaces
    // and in the order of unlocking.
    EXPECT_EQ(OrvPrefs::GetString(UserAvatarManager::UnlockedPrefsKey(), ""),
              StringEncryptor::Encrypt(R"(["A001","B001"])"));
}

TEST_F(UserAvatarManagerTest, TheUnlockedListIsReadBackAtInit) {
    OrvPrefs::SetString(UserAvatarManager::UnlockedPrefsKey(), StringEncryptor::Encrypt(R"(["B001","A002"])"));
    UserAvatarManager::Init();
    // The stored order is kept. The catalogue has A002 before B001, but the list stays B001, A002.
    EXPECT_EQ(UserAvatarManager::UnlockedKeys(), (std::vector<std::string>{"B001", "A002"}));
    EXPECT_TRUE(UserAvatarManager::IsAvatarUnlocked("A002"));
    EXPECT_FALSE(UserAvatarManager::IsAvatarUnlocked("A001"));
}

TEST_F(UserAvatarManagerTest, AStoredListThatIsNotAListOfTextsCountsAsEmpty) {
    // The flag tells whether an error is expected. Text that cannot be decrypted gives an empty
    // list silently, while text that decrypts to something other than an array of strings is
    // reported. In ["A001",2] the one number discards the whole list, A001 included.
    const struct {
        std::string stored;
        bool reported;
    } cases[] = {{"not base64 at all!", false},
                 {"   ", false},
                 {StringEncryptor::Encrypt(R"({"A001":1})"), true},
                 {StringEncryptor::Encrypt(R"(["A001",2])"), true},
                 {StringEncryptor::Encrypt("[broken"), true}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the count below belongs to this Init alone.
        log.Clear();
        OrvPrefs::SetString(UserAvatarManager::UnlockedPrefsKey(), c.stored);
        UserAvatarManager::Init();
        EXPECT_TRUE(UserAvatarManager::UnlockedKeys().empty()) << c.stored;
        EXPECT_EQ(log.Count(Engine::LogType::Error), c.reported ? 1u : 0u) << c.stored;
        if (c.reported) {
            // The error names the store key, so the entry can be found, but must not repeat the
            // stored text.
            EXPECT_TRUE(log.Contains(UserAvatarManager::UnlockedPrefsKey()));
            EXPECT_FALSE(log.Contains(c.stored));
        }
    }
}

TEST_F(UserAvatarManagerTest, TheChosenAvatarFallsBackToTheDefault) {
    UserAvatarManager::Init();
    EXPECT_EQ(UserAvatarManager::GetUsingKey(), "N001");
    UserAvatarManager::SetUsingAvatar("Q001");
    EXPECT_EQ(UserAvatarManager::GetUsingKey(), "Q001");
    EXPECT_EQ(OrvPrefs::GetString(UserAvatarManager::AvatarPrefsKey(), ""), "Q001");
    UserAvatarManager::SetUsingAvatar("A001"); // locked
    // Choosing a locked avatar stores the default. It does not keep the earlier choice Q001.
    EXPECT_EQ(OrvPrefs::GetString(UserAvatarManager::AvatarPrefsKey(), ""), "N001");
    // A restored save that names a locked avatar reads as the default at once.
    OrvPrefs::SetString(UserAvatarManager::AvatarPrefsKey(), "A001");
    EXPECT_EQ(UserAvatarManager::GetUsingKey(), "N001");
    UserAvatarManager::SetAvatarUnlocked("A001");
    // The fallback above did not overwrite the stored A001, so the choice takes effect as soon as
    // the avatar is unlocked.
    EXPECT_EQ(UserAvatarManager::GetUsingKey(), "A001");
}

TEST_F(UserAvatarManagerTest, NamesArTranslatedWithTheDefaultsNameForUnknownKeys) {
    UserAvatarManager::Init();
    EXPECT_EQ(UserAvatarManager::GetAvatarName("N002"), "Dawn");
    EXPECT_EQ(UserAvatarManager::GetAvatarName("A002"), "Azure");
    EXPECT_EQ(UserAvatarManager::GetAvatarName("nobody"), "Default");
    // The name follows the words loaded at the time of the call, so no new Init is needed after a
    // change of language.
    LanguageManager::LoadKeyword(LanguageType::SimChinese);
    EXPECT_EQ(UserAvatarManager::GetAvatarName("nobody"), "默认");
}

TEST_F(UserAvatarManagerTest, WithoutTheDefaultAvatarInitReportsItAndUnknownNamesAreMissing) {
    UserAvatarManager::Init();
    // A copy, because the getter gives a const reference. The changed copy is put back with
    // SetAvatarDict.
    UserAvatarManager::Catalogue dict = UserAvatarManager::AvatarDict();
    dict.erase("N001");
    UserAvatarManager::SetAvatarDict(dict);
    // An unknown key borrows the name of N001. With N001 gone there is nothing to borrow, and the
    // fixed text is returned.
    EXPECT_EQ(UserAvatarManager::GetAvatarName("nobody"), "<UNKNOWN>");
    EXPECT_EQ(UserAvatarManager::GetAvatarName("Q001"), "Quartz");

    log.Clear();
    Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content-empty");
    UserAvatarManager::Init();
    EXPECT_TRUE(UserAvatarManager::AvatarDict().empty());
    EXPECT_TRUE(log.ContainsError("\"N001\""));
    // Even with an empty catalogue the chosen key is N001, so callers still get a key.
    EXPECT_EQ(UserAvatarManager::GetUsingKey(), "N001");
}

TEST_F(UserAvatarManagerTest, AMissingPictureShowsThePlaceholder) {
    UserAvatarManager::Init();
    const auto own = UserAvatarManager::GetAvatar("N001");
    const auto placeholder = UserAvatarManager::GetAvatar("Q001");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(placeholder, nullptr);
    // The widths tell the pictures apart: the test picture of N001 is 4 wide and the placeholder
    // 2. Q001 is in the catalogue but has no picture of its own.
    EXPECT_EQ(own->texture()->width(), 4);
    EXPECT_EQ(placeholder->texture()->width(), 2);
    EXPECT_EQ(UserAvatarManager::GetUsingAvatar(), own);
}

TEST_F(UserAvatarManagerTest, TheShippedCatalogueHasTheDefaultAPictureAndANameInEveryLanguage) {
    // Leaves the test content for the shipped one, so this test fails when an avatar is added
    // there without its picture or a translated name.
    Engine::Resources::SetRoot(Engine::Resources::FindContentRoot(""));
    UserAvatarManager::Init();
    ASSERT_TRUE(UserAvatarManager::AvatarDict().count("N001") > 0);
    bool locked = false;
    for (const auto& [key, nameKey] : UserAvatarManager::AvatarDict()) {
        // Loaded directly, because GetAvatar would return the placeholder and hide a missing
        // picture.
        const auto picture = Engine::Resources::Load<Engine::Sprite>("User/Avatars/" + key);
        ASSERT_NE(picture, nullptr) << key;
        EXPECT_EQ(picture->texture()->width(), 256) << key;
        locked = locked || !UserAvatarManager::IsAvatarUnlocked(key);
        for (LanguageType language : LanguageManager::AllLanguages()) {
            LanguageManager::LoadKeyword(language);
            // Cleared after the words are loaded, so that the count covers the name lookup for
            // this avatar and language.
            log.Clear();
            EXPECT_NE(UserAvatarManager::GetAvatarName(key), "<UNKNOWN>") << key;
            EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << key << " " << LanguageManager::Abbr(language);
        }
    }
    // At least one shipped avatar has to start locked.
    EXPECT_TRUE(locked);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}
