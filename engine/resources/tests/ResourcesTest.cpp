/*
 * Tests Resources against the test content folder: how paths are normalised or refused, how long
 * assets are kept, which failures are logged, and how data assets, images, sprites and templates
 * come out. SetUp sets the content root before each test and then makes both record types known,
 * which reading data assets by their type name depends on. Many checks compare pointers rather
 * than contents, because the same path has to give the same kept instance.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/resources/DataAssets.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"

using namespace Engine;

namespace {

struct LevelTestObject : ScriptableObject {
    std::string title;
    int difficulty = 0;
    static void RegisterAssetType() {
        DataAssets::Register<LevelTestObject>("LevelTestObject", [](LevelTestObject& asset, const nlohmann::json& d) {
            // at throws when the key is missing, while value falls back to 0, so a level needs a
            // title but may omit its difficulty.
            asset.title = d.at("title").get<std::string>();
            asset.difficulty = d.value("difficulty", 0);
        });
    }
};

struct ChapterTestObject : ScriptableObject {
    std::string identifier;
    std::vector<std::shared_ptr<LevelTestObject>> levels;
    static void RegisterAssetType() {
        DataAssets::Register<ChapterTestObject>(
            "ChapterTestObject", [](ChapterTestObject& asset, const nlohmann::json& d) {
                asset.identifier = d.at("identifier").get<std::string>();
                for (const auto& path : d.at("levels")) {
                    // Loads each level while the chapter itself is still being read. The result is
                    // added even when it is null, so positions in levels match those in the file.
                    asset.levels.push_back(Resources::Load<LevelTestObject>(path.get<std::string>()));
                }
            });
    }
};

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content");
        // Both types known up front, as the game registers its record types at start-up.
        Resources::Load<LevelTestObject>("");
        Resources::Load<ChapterTestObject>("");
    }
};

TEST_F(ResourcesTest, PathsWithSpacesBracketsAndCjkResolve) {
    auto chart = Resources::Load<TextAsset>("Levels/监修中/Chart_HC");
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->text(), "# CJK path\n");
    // The name is the last path segment without folders or extension.
    EXPECT_EQ(chart->name(), "Chart_HC");
    auto chapter = Resources::Load<ChapterTestObject>("Levels/[ INFO ]/Chapter One");
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->name(), "Chapter One");
    EXPECT_TRUE(Resources::Load<Texture2D>("Images/dots 3x2"));
    // Doubled, trailing and backward slashes lead to the same instance, so paths are normalised
    // before the lookup of kept assets and one file is not held twice under two spellings.
    EXPECT_EQ(Resources::Load<TextAsset>("Levels//监修中/Chart_HC/"), chart);
    EXPECT_EQ(Resources::Load<TextAsset>("Levels\\监修中\\Chart_HC"), chart);
}

TEST_F(ResourcesTest, PathsLeavingTheContentFolderAreRefused) {
    LogCapture capture;
    // The third path leads back into the content folder and the fourth never leaves it, yet both
    // are refused: dot segments are rejected as such, not by where they end up.
    for (const char* path : {"../tests/content/Texts/plain", "/etc/passwd", "Texts/../Texts/plain", "./Texts/plain"}) {
        EXPECT_FALSE(Resources::Load<TextAsset>(path)) << path;
        EXPECT_TRUE(capture.ContainsError(path)) << path;
    }
}

TEST_F(ResourcesTest, TextDropsTheByteOrderMarkAndBytesStayRaw) {
    auto bom = Resources::Load<TextAsset>("Texts/bom");
    ASSERT_TRUE(bom);
    EXPECT_EQ(bom->text(), "h\xc3\xa9llo");
    // Three bytes of mark, one for h, two for the accented letter and three for llo make 9; the
    // text has 6.
    EXPECT_EQ(bom->bytes().size(), 9u);
    auto data = Resources::Load<TextAsset>("Texts/data");
    ASSERT_TRUE(data);
    // This file starts with the same three bytes as a mark but is binary. bytes() has to return
    // them along with the zero byte and 0xFF, which a text conversion could lose.
    EXPECT_EQ(data->bytes(), (std::vector<std::uint8_t>{0xEF, 0xBB, 0xBF, 0x00, 0x01, 0xFF}));
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/config")->text(), "{\"a\": 1}");
    EXPECT_EQ(TextAsset("made in code").text(), "made in code");
}

TEST_F(ResourcesTest, LoadedAssetsAreKeptUntilUnloaded) {
    auto first = Resources::Load<TextAsset>("Texts/plain");
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/plain"), first);
    // Asking through the base type finds the instance that was loaded as a TextAsset.
    EXPECT_EQ(Resources::Load<Object>("Texts/plain"), first);
    // first keeps the unloaded asset alive, so its address cannot be reused and the inequality
    // below proves a new read. It also shows that unloading only drops the kept reference; the
    // holder can go on reading the text.
    Resources::UnloadAsset(first.get());
    auto second = Resources::Load<TextAsset>("Texts/plain");
    EXPECT_NE(second, first);
    EXPECT_EQ(first->text(), "hello\n");
    Destroy(second.get());
    EXPECT_NE(Resources::Load<TextAsset>("Texts/plain"), second); // a destroyed asset is read again
}

TEST_F(ResourcesTest, MissingPathsAndOtherKindsGiveNullSilently) {
    LogCapture capture;
    EXPECT_FALSE(Resources::Load<TextAsset>("Texts/none"));
    // A file of another kind counts as not found, so nothing is logged. A data asset of the wrong
    // record type is treated differently and does log an error.
    EXPECT_FALSE(Resources::Load<Texture2D>("Texts/plain"));
    EXPECT_FALSE(Resources::Load<TextAsset>("Images/dots 3x2"));
    EXPECT_EQ(capture.Entries().size(), 0u);
}

TEST_F(ResourcesTest, DataAssetOfTheWrongTypeNamesPathAndExpectedType) {
    LogCapture capture;
    EXPECT_FALSE(Resources::Load<LevelTestObject>("Levels/[ INFO ]/Chapter One"));
    // An assertion rather than an expectation, because the next line indexes the first message.
    ASSERT_EQ(capture.Count(LogType::Error), 1u);
    std::string message = capture.Messages(LogType::Error)[0];
    EXPECT_NE(message.find("\"Levels/[ INFO ]/Chapter One\""), std::string::npos) << message;
    EXPECT_NE(message.find("expected LevelTestObject"), std::string::npos) << message;
    EXPECT_NE(message.find("is a ChapterTestObject"), std::string::npos) << message;
    // The asset itself is fine as what it is.
    EXPECT_TRUE(Resources::Load<ChapterTestObject>("Levels/[ INFO ]/Chapter One"));
    // A base type is accepted too, so callers can load a data asset without knowing its exact
    // record type.
    EXPECT_TRUE(Resources::Load<ScriptableObject>("Levels/[ INFO ]/Chapter One"));
}

TEST_F(ResourcesTest, UnreadableDataAssetsAreReportedWithTheirPath) {
    struct Case {
        const char* path;
        const char* reason;
        bool loads; // the reference inside fails, the asset itself loads
    } cases[] = {{"DataAssets/Broken", "not valid JSON", false},
                 {"DataAssets/Unknown", "'NoSuchType' is not registered", false},
                 {"DataAssets/BadFields", "type_error", false},
                 {"DataAssets/SelfRef", "refers back to itself", true}};
    for (const auto& c : cases) {
        // A fresh capture for each case, so that an error logged by an earlier one cannot satisfy
        // the checks of a later one.
        LogCapture capture;
        // Loading and logging are checked separately because SelfRef does both: it returns an
        // asset and still reports an error.
        EXPECT_EQ(Resources::Load<ScriptableObject>(c.path) != nullptr, c.loads) << c.path;
        EXPECT_TRUE(capture.ContainsError(std::string("\"") + c.path + "\"")) << c.path;
        EXPECT_TRUE(capture.ContainsError(c.reason)) << c.path;
    }
}

TEST_F(ResourcesTest, DataAssetsReferToOtherAssetsByPath) {
    auto chapter = Resources::Load<ChapterTestObject>("Levels/[ INFO ]/Chapter One");
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->identifier, "chapter.one");
    // Stops the test here if the count is wrong, since the lines below index both entries.
    ASSERT_EQ(chapter->levels.size(), 2u);
    // The level titled B comes before Levels/A/Info, so the list keeps the order of the file and
    // is not sorted by path.
    EXPECT_EQ(chapter->levels[0]->title, "B");
    // The same pointer shows that references inside data assets share the kept instances with
    // direct loads.
    EXPECT_EQ(chapter->levels[1], Resources::Load<LevelTestObject>("Levels/A/Info"));
}

TEST_F(ResourcesTest, LoadAllIsRecursiveAndOrderedByPath) {
    std::vector<std::string> titles;
    // The folder also holds a chapter and a text file; they are left out because only assets of
    // the requested type are collected.
    for (const auto& level : Resources::LoadAll<LevelTestObject>("Levels")) {
        titles.push_back(level->title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"A", "B", "监修中"}));

    std::vector<std::string> texts;
    for (const auto& text : Resources::LoadAll<TextAsset>("Texts/")) {
        texts.push_back(text->name());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"bom", "config", "data", "plain"}));
    // A path that names an asset instead of a folder gives a list with just that asset, while an
    // unknown folder gives an empty list rather than an error.
    EXPECT_EQ(Resources::LoadAll<TextAsset>("Texts/plain").size(), 1u);
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("None").empty());
    EXPECT_EQ(Resources::LoadAll<ChapterTestObject>("Levels/[ INFO ]").size(), 1u);
}

TEST_F(ResourcesTest, ImagesDecodeToRgbaOnTheCpu) {
    auto texture = Resources::Load<Texture2D>("Images/dots 3x2");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    const auto& p = texture->pixels();
    // 3 * 2 pixels of 4 bytes each. The assertion also guards the iterator ranges below.
    ASSERT_EQ(p.size(), 24u);
    EXPECT_EQ((std::vector<std::uint8_t>(p.begin(), p.begin() + 4)), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // A row takes 12 bytes, so offset 16 is the second pixel of the second row. Its colour stays
    // 255 beside an alpha of 128, which shows that colours are not premultiplied.
    EXPECT_EQ((std::vector<std::uint8_t>(p.begin() + 16, p.begin() + 20)),
              (std::vector<std::uint8_t>{255, 255, 255, 128}));
    LogCapture capture;
    EXPECT_FALSE(Resources::Load<Texture2D>("Images/broken"));
    EXPECT_TRUE(capture.ContainsError("\"Images/broken\""));
}

TEST_F(ResourcesTest, ContentRootFromOptionEnvironmentOrSourceTree) {
    EXPECT_EQ(Resources::FindContentRoot("/opt/x"), "/opt/x");
    // The 1 overwrites a value that is already set, so the result does not depend on the shell
    // that runs the tests.
    setenv("ORVANE_CONTENT", "/from/env", 1);
    EXPECT_EQ(Resources::FindContentRoot(""), "/from/env");
    unsetenv("ORVANE_CONTENT");
    EXPECT_EQ(Resources::FindContentRoot(""), ORVANE_SOURCE_CONTENT);
}

} // namespace

namespace {

TEST_F(ResourcesTest, SpritesCoverTheImageAndShareItsTexture) {
    auto sprite = Resources::Load<Sprite>("Images/dots 3x2");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "dots 3x2");
    EXPECT_EQ(sprite->rect().width, 3);
    EXPECT_EQ(sprite->rect().height, 2);
    // The pivot is in pixels, at the centre of the image: half of 3 is 1.5 and half of 2 is 1.
    EXPECT_EQ(sprite->pivot().x, 1.5f);
    EXPECT_EQ(sprite->pivot().y, 1.0f);
    EXPECT_EQ(sprite->pixelsPerUnit(), 100);
    EXPECT_EQ(sprite->texture(), Resources::Load<Texture2D>("Images/dots 3x2"));
    EXPECT_EQ(Resources::Load<Sprite>("Images/dots 3x2"), sprite);
    // The rectangle starts at x = 2 and is 2 wide, so it would end at 4 in an image only 3 wide.
    EXPECT_THROW(Sprite::Create(sprite->texture(), Rect(2, 0, 2, 2), Vector2(0, 0)), ArgumentException);
}

} // namespace

namespace {

TEST_F(ResourcesTest, TemplatesAreRegisteredBuildersByPath) {
    Resources::RegisterTemplate("Templates/[ Language Setter ]",
                                [](Transform* parent) { return GameObject::Create("Language Setter", parent); });
    // The doubled slash shows that template paths are normalised like asset paths.
    Template setter = Resources::LoadTemplate("Templates//[ Language Setter ]");
    ASSERT_TRUE(setter);
    GameObject* made = Instantiate(setter);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Language Setter");
    EXPECT_FALSE(Resources::LoadTemplate("Templates/None"));
    // Registering under a refused path throws, whereas loading from one logs an error and gives
    // null.
    EXPECT_THROW(Resources::RegisterTemplate("../x", [](Transform* parent) { return GameObject::Create("x", parent); }),
                 ArgumentException);
}

} // namespace
