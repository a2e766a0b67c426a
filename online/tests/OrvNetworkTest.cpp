/*
 * Checks the parts of OrvNetwork that need no service: the current backend, the connection state,
 * the check of account names and the applying of gifts. The name tests choose a content folder
 * first, because the forbidden keywords are loaded from it. The gift tests run on RedeemTest,
 * which prepares the preferences, balances, texts and avatars, and compare the state after
 * ApplyGifts with the text it returns.
 */
#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "services/global/GlobalNumericalSystem.h"
#include "services/global/OrvPrefs.h"
#include "services/language/LanguageManager.h"
#include "services/utils/tools/StringHelper.h"
#include "ui/managers/UserAvatarManager.h"

#include "online/OrvNetwork.h"
#include "online/testing/RecordingNetwork.h"
#include <limits>

using ORVANE::Network::OrvNetwork;
using ORVANE::Network::Testing::RecordingNetwork;

TEST(OrvNetworkTest, NoBackendUntilALoginSetsOne) {
    // Holds only while nothing in the same process has set a backend, as the pointer is shared by
    // all callers.
    EXPECT_EQ(OrvNetwork::Current(), nullptr);
    RecordingNetwork network;
    OrvNetwork::SetCurrentNetwork(&network);
    EXPECT_EQ(OrvNetwork::Current(), &network);
}

TEST(OrvNetworkTest, ConnectedUnlessTheDeviceReportsNoInternet) {
    Engine::Config::Set("InternetReachability", "NotReachable");
    EXPECT_FALSE(OrvNetwork::NetworkConnected());
    Engine::Config::Set("InternetReachability", "ReachableViaCarrierDataNetwork");
    EXPECT_TRUE(OrvNetwork::NetworkConnected());
    Engine::Config::Set("InternetReachability", "ReachableViaLocalAreaNetwork");
    EXPECT_TRUE(OrvNetwork::NetworkConnected());
}

namespace {

using ORVANE::Network::OrvGiftContent;

void UseContent(const std::string& dir) {
    Engine::Resources::SetRoot(dir);
}

TEST(OrvNetworkTest, AccountNamesAreCheckedWithoutTheirOuterSpaceAgainstThePiecesAsSplit) {
    UseContent(std::string(ORVANE_TEST_DIR) + "/content");
    EXPECT_TRUE(OrvNetwork::VerifyAccountName("Aster"));
    EXPECT_FALSE(OrvNetwork::VerifyAccountName("the worse one"));
    EXPECT_FALSE(OrvNetwork::VerifyAccountName("a bad name"));
    // The keyword " bad" begins with a space: a name whose first word it is does not hold it once trimmed.
    EXPECT_TRUE(OrvNetwork::VerifyAccountName("  bad name  "));
    UseContent(std::string(ORVANE_TEST_DIR) + "/content-adjacent");
    EXPECT_FALSE(OrvNetwork::VerifyAccountName("Aster"));
    // Without a keyword list to check against, a name is refused and not let through.
    UseContent(std::string(ORVANE_TEST_DIR) + "/no-content");
    EXPECT_FALSE(OrvNetwork::VerifyAccountName("Aster"));
}

TEST(OrvNetworkTest, TheShippedKeywordsHaveNoEmptyPieceAndNoOuterSpace) {
    UseContent(ORVANE_SOURCE_CONTENT);
    const auto asset = Engine::Resources::Load<Engine::TextAsset>("User/IllegalKeywords");
    ASSERT_NE(asset, nullptr);
    // The last argument false keeps empty pieces, as the empty last line in the gift tests shows,
    // so two commas in a row reach the check below.
    for (const std::string& piece : ORVANE::Utils::Tools::StringHelper::FastSplit(asset->text(), ",", false)) {
        // An empty piece is contained in every string, so a single one would refuse every name.
        EXPECT_FALSE(piece.empty());
        // Pieces are matched with their spaces, so a space after a comma would let a name through
        // that begins with the word. The search covers the whole piece, so inner spaces fail here
        // too.
        EXPECT_EQ(piece.find_first_of(" \t\r\n"), std::string::npos) << piece;
    }
    EXPECT_TRUE(OrvNetwork::VerifyAccountName("Aster"));
    EXPECT_FALSE(OrvNetwork::VerifyAccountName("官方客服"));
}

class RedeemTest : public testing::Test {
protected:
    // A member, so it is already capturing when SetUp runs.
    Engine::LogCapture log;
    void SetUp() override {
        UseContent(ORVANE_SOURCE_CONTENT);
        ORVANE::Global::OrvPrefs::InitPrefs();
        ORVANE::Global::GlobalNumericalSystem::Init();
        // Fixes the language, since the tests compare English text such as "You received:".
        ORVANE::Language::LanguageManager::LoadKeyword(ORVANE::Language::LanguageType::English);
        ORVANE::GameUI::Global::Managers::UserAvatarManager::Init();
    }
    // Keeps empty pieces, so a text that ends in a line break gives one more, empty, entry:
    // "a\nb\n" becomes "a", "b" and "".
    static std::vector<std::string> Lines(const std::string& text) {
        return ORVANE::Utils::Tools::StringHelper::FastSplit(text, "\n", false);
    }
};

TEST_F(RedeemTest, APrismItemAndAnAvatarGiveThreeLines) {
    using ORVANE::Global::GlobalNumericalSystem;
    const int before = GlobalNumericalSystem::CurrentPrism();
    // The key's prefix picks the kind of gift: N_ adds to a balance and A_ unlocks an avatar. An
    // avatar needs no amount, so 0 is accepted for it, while the next test shows 0 prisms being
    // skipped.
    const std::string text = OrvNetwork::ApplyGifts({{"N_Prism", 100}, {"A_A001", 0}});
    EXPECT_EQ(GlobalNumericalSystem::CurrentPrism(), before + 100);
    EXPECT_TRUE(ORVANE::GameUI::Global::Managers::UserAvatarManager::IsAvatarUnlocked("A001"));
    const auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 4u); // three lines, each ending in a line break
    EXPECT_EQ(lines[0], "You received:");
    EXPECT_EQ(lines[1], "Prism * 100");
    EXPECT_EQ(lines[2].rfind("Avatar - ", 0), 0u);
    EXPECT_EQ(lines[3], "");
}

TEST_F(RedeemTest, AmountsOutOfBoundsAndUnknownAvatarsAreSkippedAndSumsSaturate) {
    using ORVANE::Global::GlobalNumericalSystem;
    // Leaves room for only 5 more, so adding 1000000 would overflow an int; the balance has to
    // stop at the maximum. One million is also the largest amount accepted, as 1000001 is skipped.
    GlobalNumericalSystem::SetCurrentFluidium(std::numeric_limits<int>::max() - 5);
    const std::string text = OrvNetwork::ApplyGifts({{"N_Fluidium", 1000000},
                                                     {"N_Prism", 0},
                                                     {"N_Prism", -7},
                                                     {"N_Prism", 1000001},
                                                     {"A_Z999", 0},
                                                     {"X_Y", 3},
                                                     {"N_Stardust", 4}});
    EXPECT_EQ(GlobalNumericalSystem::CurrentFluidium(), std::numeric_limits<int>::max());
    const auto lines = Lines(text);
    // The heading, the Fluidium line, the line for N_Stardust and the empty piece after the last
    // line break.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "<UNKNOWN> * 4"); // no currency of that name: nothing added, a line of its key
    std::size_t skipped = 0;
    for (const std::string& line : log.Messages(Engine::LogType::Warning)) {
        skipped += line.find("已跳过") != std::string::npos;
    }
    // The four are the prism amounts 0, -7 and 1000001 and the unknown avatar Z999. X_Y has
    // neither known prefix and gives no line and no such warning.
    EXPECT_EQ(skipped, 4u);
    // With no gifts even the heading is left out.
    EXPECT_EQ(OrvNetwork::ApplyGifts({}), "");
}

} // namespace
