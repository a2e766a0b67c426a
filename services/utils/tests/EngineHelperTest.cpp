/*
 * Checks the text tests, the single-component copies and the bridge from an engine operation to a
 * task. The text and copy cases are pure functions and run without a fixture. Only the task test
 * needs the engine, since its operation finishes as frames are stepped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Task.h"
#include "engine/testing/EngineFixture.h"
#include "services/utils/EngineHelper.h"

using ORVANE::Utils::EngineHelper;

namespace {

class EngineHelperTest : public Engine::Testing::EngineFixture {};

} // namespace

TEST(EngineHelperTextTest, ChineseCharactersAreTheBasicIdeographBlock) {
    struct Case {
        char32_t c;
        bool chinese;
    };
    // Both ends of the range are tested with their neighbours: 0x4E00 and 0x9FA5 are in, 0x4DFF
    // and 0x9FA6 are out. Kana and the ideographs from 0x20000 up do not count.
    const Case cases[] = {{0x4E00, true}, {0x9FA5, true}, {0x9FA6, false}, {0x4DFF, false},
                          {U'あ', false}, {U'カ', false}, {U'A', false},   {0x20000, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(EngineHelper::IsChinese(c.c), c.chinese) << std::hex << static_cast<unsigned>(c.c);
    }
    EXPECT_TRUE(EngineHelper::HasChinese("abc中"));
    EXPECT_FALSE(EngineHelper::HasChinese("かな"));
    EXPECT_FALSE(EngineHelper::HasChinese(""));
    EXPECT_TRUE(EngineHelper::AllChinese("中文"));
    EXPECT_FALSE(EngineHelper::AllChinese("中a"));
    // An empty text has no character that fails the test, so AllChinese is true where HasChinese
    // is false.
    EXPECT_TRUE(EngineHelper::AllChinese(""));
}

TEST(EngineHelperTextTest, ValidityAndContains) {
    EXPECT_FALSE(EngineHelper::IsValid("  "));
    EXPECT_FALSE(EngineHelper::IsValid(""));
    // U+3000, the full-width space, counts as blank just like a tab or a newline.
    EXPECT_FALSE(EngineHelper::IsValid("\t\u3000\n"));
    EXPECT_TRUE(EngineHelper::IsValid(" a "));
    EXPECT_TRUE(EngineHelper::Contains("abc", {"a", "c"}));
    EXPECT_FALSE(EngineHelper::Contains("abc", {"a", "d"}));
    // Every listed part must occur in the text, so an empty list is met by any text.
    EXPECT_TRUE(EngineHelper::Contains("abc", {}));
}

TEST(EngineHelperTextTest, CopiesWithOneComponentReplaced) {
    EXPECT_EQ(EngineHelper::SetAlpha(Engine::Color(1, 0.5f, 0, 1), 0.25f), Engine::Color(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(EngineHelper::SetX(Engine::Vector2(1, 2), 5), Engine::Vector2(5, 2));
    EXPECT_EQ(EngineHelper::SetY(Engine::Vector2(1, 2), 5), Engine::Vector2(1, 5));
    EXPECT_EQ(EngineHelper::SetZ(Engine::Vector3(1, 2, 3), 5), Engine::Vector3(1, 2, 5));
}

TEST_F(EngineHelperTest, ToTaskCompletesWhenTheOperationDoes) {
    Engine::SceneManager::Register("Next", [] {});
    auto operation = Engine::SceneManager::LoadSceneAsync("Next");
    // The task is made while the load is still pending, so it can only complete through the frames
    // stepped below.
    Engine::Task<bool> task = EngineHelper::ToTask(operation);
    EXPECT_FALSE(task.IsCompleted());
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result());
    // An operation done already completes the task at once.
    EXPECT_TRUE(EngineHelper::ToTask(operation).Result());
    // A null operation gives a task that is already complete with the result false, so there is
    // nothing to wait for.
    EXPECT_FALSE(EngineHelper::ToTask(nullptr).Result());
}
