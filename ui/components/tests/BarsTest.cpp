/*
 * Checks PlayerBar and CurrencyBar by what they put into real text and image components of a small
 * scene. A test first sets the global state a bar reads (experience, balances, played records,
 * network), then builds the scene, where the bar wakes and fills its parts. Later changes to that
 * state are followed by a refresh call on the bar before the texts are read again. The order
 * matters, because the first values are read as the bar wakes. The placeholders "-" and 0.5 tell a
 * part left alone from one written with an empty or zero value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data/levels/NumericalConfigsObject.h"
#include "data/records/ScoreRecord.h"
#include "engine/core/Format.h"
#include "engine/resources/Resources.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "online/OrvNetwork.h"
#include "online/testing/RecordingNetwork.h"
#include "services/global/GameManager.h"
#include "services/global/GlobalNumericalSystem.h"
#include "services/global/GlobalResultSave.h"
#include "services/global/OrvPrefs.h"
#include "services/global/testing/GameFixture.h"
#include "ui/components/CurrencyBar.h"
#include "ui/components/PlayerBar.h"
#include "ui/managers/UserAvatarManager.h"

using namespace ORVANE::GameUI::Global::Components;
using Engine::GameObject;
using Engine::Testing::UIDriver;
using Engine::UI::UINode;
using ORVANE::Data::Records::ScoreRecord;
using ORVANE::Global::GlobalNumericalSystem;
using ORVANE::Global::GlobalResultSave;
using Part = PlayerBar::ComponentState;

namespace {

// A part added to the enum stays out of the full test until it is or-ed in here.
constexpr Part kEveryPart = Part::PlayerName | Part::Avatar | Part::MirrorRank | Part::MirrorRankDelta |
                            Part::MirrorLevelText | Part::MirrorLevelSlider | Part::CharacterLevelText |
                            Part::CharacterLevelSlider;

class BarsTest : public ORVANE::Global::Testing::GameFixture {
protected:
    // The language is chosen before the persistent root is built, since expected texts such as
    // "Mirror Level 1" are the English ones.
    void SetUp() override {
        ORVANE::Global::OrvPrefs::SetInt("Lang_Type", 20); // English
        BuildPersistentRoot();
    }

    // A bar in a scene of its own, its texts reading "-" until the bar writes them.
    PlayerBar* MakePlayerBar(Part state) {
        // Filled inside the scene callback through a reference, so this relies on LoadScene
        // running the callback before it returns.
        PlayerBar* made = nullptr;
        LoadScene("Bars", [&] {
            UINode::Canvas("Canvas")
                .Add(UINode::Label("Name", "-"), UINode::Image("Avatar"), UINode::Label("Rank", "-"),
                     UINode::Label("Delta", "-"), UINode::Label("Level", "-"), UINode::Image("LevelFill"),
                     UINode::Label("Character", "-"), UINode::Image("CharacterFill"), UINode::Empty("Bar"))
                .Build(nullptr);
            GameObject* object = UIDriver::Find("Canvas/Bar");
            // Holds back the bar's waking until the state and all references are assigned. Added
            // to an active object, it would wake with none of them set.
            object->SetActive(false);
            made = object->AddComponent<PlayerBar>();
            made->state = state;
            made->playerName = Text("Canvas/Name");
            made->avatar = Image("Canvas/Avatar");
            made->mirrorRank = Text("Canvas/Rank");
            made->mirrorRankDelta = Text("Canvas/Delta");
            made->mirrorLevelText = Text("Canvas/Level");
            made->mirrorLevelSlider = Image("Canvas/LevelFill");
            made->characterLevelText = Text("Canvas/Character");
            made->characterLevelSlider = Image("Canvas/CharacterFill");
            // Both fills start at 0.5, a value no test expects from a bar that writes them: a
            // written fill reads 0, 0.25 or 0.75 here.
            for (Engine::UI::Image* fill : {made->mirrorLevelSlider.get(), made->characterLevelSlider.get()}) {
                fill->SetType(Engine::UI::Image::Type::Filled);
                fill->SetFillAmount(0.5f);
            }
            object->SetActive(true);
        });
        return made;
    }
    // The path must name an object of the loaded scene, as the result of Find is used without a
    // check. Inside this class the plain names Text and Image mean these helpers, so the component
    // types are written out in full.
    static Engine::UI::Text* Text(const std::string& path) {
        return UIDriver::Find(path)->GetComponent<Engine::UI::Text>();
    }
    static Engine::UI::Image* Image(const std::string& path) {
        return UIDriver::Find(path)->GetComponent<Engine::UI::Image>();
    }
    static std::string Shown(const std::string& path) { return Text(path)->text(); }
    static float Fill(const std::string& path) { return Image(path)->fillAmount(); }

    // An all-Precise play of a level of the content (Glasswake: difficulties 2, 5, 8, 11), not saved.
    static void PlayAllPrecise(const std::string& key) {
        // Ten notes, each judged Precise. The record is committed under the key before the push,
        // which is given only the key and so depends on the commit. The number at the end of the
        // key is not the difficulty: "Glasswake_8" is the level of difficulty 11 and "Glasswake_4"
        // the one of difficulty 8.
        auto record = std::make_shared<ScoreRecord>(10);
        for (int i = 0; i < 10; ++i) {
            record->AddScoreRecord(ScoreRecord::HitAccuracy::Precise);
            record->ToCombo(false);
        }
        GlobalResultSave::CommitPerformance(key, record);
        GlobalResultSave::PushPerformance(key);
    }
};

} // namespace

TEST_F(BarsTest, RanksAreTruncatedToTwoDecimalsInSinglePrecision) {
    struct Case {
        float rank;
        float floored;
        const char* shown;
    };
    // The cut goes towards zero on both sides: 12.3456 is 1234.56 hundredths, keeps 1234 and gives
    // 12.34, while -1.239 is -123.9 hundredths, keeps -123 and gives -1.23. Rounding down would
    // give -1.24 there.
    for (const Case& c : {Case{12.3456f, 12.34f, "12.34"}, Case{-0.005f, 0.0f, "0.00"}, Case{1.999f, 1.99f, "1.99"},
                          Case{-1.239f, -1.23f, "-1.23"}, Case{3.0f, 3.0f, "3.00"}, Case{0.0f, 0.0f, "0.00"}}) {
        const float floored = PlayerBar::Floor2Points(c.rank);
        // An exact comparison, so the result must be the very float nearest to the decimal. It
        // would also accept negative zero for the -0.005 case, and the text check after it is what
        // rules out "-0.00".
        EXPECT_EQ(floored, c.floored) << c.rank;
        EXPECT_EQ(Engine::Format("{0:0.00}", floored), c.shown) << c.rank;
    }
    // Where (int) would be undefined the value is kept.
    EXPECT_EQ(PlayerBar::Floor2Points(1e30f), 1e30f);
    // NaN is unequal to itself, so the kept value cannot be checked with EXPECT_EQ as the large
    // one is.
    EXPECT_TRUE(std::isnan(PlayerBar::Floor2Points(NAN)));
}

TEST_F(BarsTest, TheCurrencyBarShowsBalancesAndTintsAFullPurse) {
    const int limit = GlobalNumericalSystem::PrismLimit();
    // A balance equal to the limit already counts as full. The limit is asked from the system, so
    // the test holds when the configured number changes.
    GlobalNumericalSystem::SetCurrentPrism(limit);
    GlobalNumericalSystem::SetCurrentFluidium(1234);
    CurrencyBar* bar = nullptr;
    LoadScene("Currency", [&] {
        UINode::Canvas("Canvas")
            .Add(UINode::Label("Prism", "-"), UINode::Label("Fluidium", "-"), UINode::Empty("Bar"))
            .Build(nullptr);
        GameObject* object = UIDriver::Find("Canvas/Bar");
        object->SetActive(false);
        bar = object->AddComponent<CurrencyBar>();
        bar->prismText = Text("Canvas/Prism");
        bar->fluidiumText = Text("Canvas/Fluidium");
        object->SetActive(true);
    });
    EXPECT_EQ(Shown("Canvas/Prism"), std::to_string(limit));
    EXPECT_EQ(Shown("Canvas/Fluidium"), "1234");
    EXPECT_EQ(Text("Canvas/Prism")->color(), CurrencyBar::kPrismFullColor);
    // One below the limit is enough to lose the tint, which pins the border between the two
    // colours to the limit itself.
    GlobalNumericalSystem::SetCurrentPrism(limit - 1);
    bar->RefreshValues();
    EXPECT_EQ(Shown("Canvas/Prism"), std::to_string(limit - 1));
    EXPECT_EQ(Text("Canvas/Prism")->color(), Engine::Color::white());
}

TEST_F(BarsTest, APlayerBarShowsEveryPartAndTheRankChangesSinceTheLastRefresh) {
    ORVANE::Network::Testing::RecordingNetwork network;
    // Set before the bar is made, because the bar asks for the player name as it wakes. With no
    // network in place the name is empty, as a later test shows.
    ORVANE::Network::OrvNetwork::SetCurrentNetwork(&network);
    GlobalNumericalSystem::SetCurrentExp(150); // level 1 runs from 100 to 300
    PlayerBar* bar = MakePlayerBar(kEveryPart);
    EXPECT_EQ(Shown("Canvas/Name"), "Player");
    EXPECT_EQ(Image("Canvas/Avatar")->sprite(), ORVANE::GameUI::Global::Managers::UserAvatarManager::GetUsingAvatar());
    EXPECT_EQ(Shown("Canvas/Rank"), "0.00");
    // The first reading has nothing to be compared with, so the delta is empty and not "+0.00".
    EXPECT_EQ(Shown("Canvas/Delta"), "");
    EXPECT_EQ(Shown("Canvas/Level"), "Mirror Level 1");
    // 150 lies 50 into a level that is 200 long: (150 - 100) / (300 - 100) = 0.25.
    EXPECT_FLOAT_EQ(Fill("Canvas/LevelFill"), 0.25f);
    EXPECT_EQ(Shown("Canvas/Character"), "0");
    EXPECT_EQ(Fill("Canvas/CharacterFill"), 0.0f);

    // Havoc, difficulty 11: (11 + (11 + 1) * 2) / 25 = 1.4.
    PlayAllPrecise("Glasswake_8");
    bar->RefreshMirrorRank();
    EXPECT_EQ(Shown("Canvas/Rank"), "1.40");
    EXPECT_EQ(Shown("Canvas/Delta"), "+1.40");
    // A second refresh without a new play compares the rank with itself. It shows that a refresh
    // stores the rank it has just displayed as the base for the next delta.
    bar->RefreshMirrorRank();
    EXPECT_EQ(Shown("Canvas/Delta"), "+0.00");
    // Rhythm, difficulty 8, adds 8 / 25.
    PlayAllPrecise("Glasswake_4");
    // 8 / 25 is 0.32, so the rank goes from 1.40 to 1.72 and the delta carries just the new part.
    bar->RefreshMirrorRank();
    EXPECT_EQ(Shown("Canvas/Rank"), "1.72");
    EXPECT_EQ(Shown("Canvas/Delta"), "+0.32");
    // The unsaved plays are dropped: the rank falls, and its delta carries only the minus sign.
    GlobalResultSave::RefreshPerformances();
    bar->RefreshMirrorRank();
    EXPECT_EQ(Shown("Canvas/Rank"), "0.00");
    EXPECT_EQ(Shown("Canvas/Delta"), "-1.72");
}

TEST_F(BarsTest, TheLastMirrorLevelIsNeverFull) {
    // A copy of the level list, so the numbers used below stay fixed while the bar reads the
    // original.
    const auto table = ORVANE::Global::GameManager::GlobalNumericalConfigs()->mirrorLevelConfig;
    // Guards the back() call and makes sure that the last level is not also the first one.
    ASSERT_GE(table.size(), 2u);
    // The last level has no following entry to measure against. With 3 points past its start the
    // bar shows 3 / (3 + 1) = 0.75, a share that gets close to 1 without reaching it.
    GlobalNumericalSystem::SetCurrentExp(table.back().expBegin + 3);
    MakePlayerBar(Part::MirrorLevelText | Part::MirrorLevelSlider);
    EXPECT_EQ(Shown("Canvas/Level"), "Mirror Level " + std::to_string(table.size() - 1));
    EXPECT_FLOAT_EQ(Fill("Canvas/LevelFill"), 3.0f / 4.0f);
    EXPECT_EQ(Shown("Canvas/Name"), "-"); // not chosen
}

TEST_F(BarsTest, WithoutABackendOrATableTheBarShowsEmptyValues) {
    // No login yet: an empty name. A content without the numerical table: an empty progress.
    const std::filesystem::path content = std::filesystem::temp_directory_path() / "orvane-bars-content";
    std::filesystem::create_directories(content / "DataAssets");
    const std::string file = "DataAssets/GlobalNumericalConfigs.asset";
    // Read from the current root, so it has to come before SetRoot. Only the level list is emptied
    // and the rest of the asset stays valid.
    nlohmann::json asset = nlohmann::json::parse(std::ifstream(Engine::Resources::root() + "/" + file));
    asset["mirrorLevelConfig"] = nlohmann::json::array();
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the new root is used.
    std::ofstream(content / file) << asset.dump();
    Engine::Resources::SetRoot(content.string());
    GlobalNumericalSystem::SetCurrentExp(150);
    // The config object itself must load. Otherwise the zero fill below would come from a missing
    // asset and not from an empty level list.
    ASSERT_NE(ORVANE::Global::GameManager::GlobalNumericalConfigs(), nullptr);
    MakePlayerBar(Part::PlayerName | Part::MirrorLevelSlider);
    EXPECT_EQ(Shown("Canvas/Name"), "");
    // 150 points would fill a quarter with the normal table, and the fill was 0.5 before the bar
    // woke, so 0 is a value the bar wrote.
    EXPECT_EQ(Fill("Canvas/LevelFill"), 0.0f);
    std::filesystem::remove_all(content);
}

TEST_F(BarsTest, ABarOfNoPartsReadsTheRecordsAndShowsNothing) {
    // Without this check the test could pass on records that had been read before the bar existed.
    ASSERT_FALSE(GlobalResultSave::IsRefreshed());
    MakePlayerBar(Part::None);
    EXPECT_TRUE(GlobalResultSave::IsRefreshed());
    for (const char* path : {"Canvas/Name", "Canvas/Rank", "Canvas/Delta", "Canvas/Level", "Canvas/Character"}) {
        EXPECT_EQ(Shown(path), "-") << path;
    }
    EXPECT_EQ(Fill("Canvas/LevelFill"), 0.5f);
}
