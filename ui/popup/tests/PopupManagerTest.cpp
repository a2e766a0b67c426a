/*
 * Drives the popup through clicks on the built UI and through stepped time. Record makes actions
 * that add a name to a list, from which a test reads what ran and in which order. Answer clicks a
 * button and steps half a second, which is longer than the 0.2 s fade and the 0.25 s action delay,
 * so the next waiting popup is already up when it returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/RectTransform.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "services/global/OrvPrefs.h"
#include "services/global/testing/GameFixture.h"
#include "services/language/LanguageManager.h"
#include "ui/popup/PopupButton.h"
#include "ui/popup/PopupManager.h"

using ORVANE::GameUI::Global::Popup::PopupCustomInfo;
using ORVANE::GameUI::Global::Popup::PopupManager;

namespace {

// The paths follow the node names of the built window, so renaming a node there breaks these
// tests.
constexpr const char* kWindow = "targetGroup/Window/";
const std::string kSingle = std::string(kWindow) + "singleT/singleB";
const std::string kLeft = std::string(kWindow) + "doubleT/doubleBL";
const std::string kRight = std::string(kWindow) + "doubleT/doubleBR";
const std::string kBody = std::string(kWindow) + "scrollRect/Viewport/Content/body";
const std::string kTitle = std::string(kWindow) + "title";

class PopupManagerTest : public ORVANE::Global::Testing::GameFixture {
protected:
    void SetUp() override {
        // Set before the root is built, as the tests compare English captions such as "OK" and
        // "Tips".
        ORVANE::Global::OrvPrefs::SetInt("Lang_Type", 20); // English
        BuildPersistentRoot();
        ASSERT_NE(PopupManager::Instance(), nullptr);
    }
    std::string Body() const { return ui.ReadText(kBody); }
    // The group is switched off at the end of the closing fade, so a popup that is still closing
    // counts as open.
    bool Open() const { return ui.IsActive("targetGroup"); }
    // Answers the open popup and lets its action and the next waiting popup come.
    void Answer(const std::string& button) {
        ASSERT_TRUE(ui.Click(button));
        host.StepSeconds(0.5);
    }
    std::function<void()> Record(const std::string& what) {
        return [this, what] { done.push_back(what); };
    }

    Engine::Testing::UIDriver ui{host};
    std::vector<std::string> done;
};

} // namespace

TEST_F(PopupManagerTest, RequestsWhileOneIsOpenAreShownInOrderAfterEachAnswer) {
    EXPECT_FALSE(Open());
    PopupManager::PopupSingleStatic("first", Record("first"));
    Step(15);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(log.Contains("Popup : first"));
    // Three requests go into the queue while the first popup is up.
    PopupManager::PopupSingleStatic("second", Record("second"));
    PopupManager::PopupDoubleStatic("third", Record("third L"), Record("third R"));
    PopupManager::PopupSingleStatic("fourth", Record("fourth"));
    Step(30);
    EXPECT_EQ(Body(), "first"); // the open popup does not change
    ASSERT_TRUE(ui.Click(kSingle));
    host.StepSeconds(0.2);
    EXPECT_EQ(done, std::vector<std::string>{}); // the action waits for the close, 0.25 s after the click
    // 0.2 s and 0.1 s make 0.3 s, past the delay of 0.25 s. The action and the next popup come in
    // the same step, so both are checked here.
    host.StepSeconds(0.1);
    EXPECT_EQ(done, std::vector<std::string>{"first"});
    EXPECT_EQ(Body(), "second");
    Answer(kSingle);
    EXPECT_EQ(Body(), "third");
    EXPECT_TRUE(ui.IsActive(kRight));
    EXPECT_FALSE(ui.IsActive(kSingle));
    Answer(kRight);
    EXPECT_EQ(Body(), "fourth");
    Answer(kSingle);
    EXPECT_FALSE(Open());
    // "third L" is missing because the right button was clicked, and an answer runs the action of
    // its own button alone.
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second", "third R", "fourth"}));
}

TEST_F(PopupManagerTest, AnActionThatOpensAPopupGoesBeforeTheWaitingOnes) {
    // The inner request is made after the close and before the queue is served, so it finds the
    // window free.
    PopupManager::PopupSingleStatic("first", [this] { PopupManager::PopupSingleStatic("from the action", {}); });
    PopupManager::PopupSingleStatic("waiting", {});
    Step(15);
    Answer(kSingle);
    EXPECT_EQ(Body(), "from the action");
    Answer(kSingle);
    // This request was taken from the queue after the first answer, found the new popup open and
    // queued again. It is shown after the second answer.
    EXPECT_EQ(Body(), "waiting");
}

TEST_F(PopupManagerTest, AThrowingActionIsLoggedAndTheQueueIsStillServed) {
    // The exception must not leave the delayed task, or the second popup would not come.
    PopupManager::PopupSingleStatic("first", [] { throw std::runtime_error("broken action"); });
    PopupManager::PopupSingleStatic("second", {});
    Step(15);
    Answer(kSingle);
    EXPECT_TRUE(log.ContainsError("broken action"));
    EXPECT_EQ(Body(), "second");
    EXPECT_TRUE(Open());
}

TEST_F(PopupManagerTest, ALockedButtonCountsDownSecondBySecond) {
    PopupManager::PopupSingleDynamic("wait", 3, Record("ok"));
    // One step is enough to see the first caption, as the count starts when the popup opens.
    Step();
    EXPECT_EQ(ui.ReadText(kSingle), "OK(3s)");
    EXPECT_FALSE(ui.IsInteractable(kSingle));
    ui.Click(kSingle); // locked: nothing happens
    host.StepSeconds(1.0);
    EXPECT_EQ(ui.ReadText(kSingle), "OK(2s)");
    host.StepSeconds(1.0);
    EXPECT_EQ(ui.ReadText(kSingle), "OK(1s)");
    host.StepSeconds(1.0);
    EXPECT_EQ(ui.ReadText(kSingle), "OK");
    EXPECT_TRUE(ui.IsInteractable(kSingle));
    // Shows that the click on the locked button was not kept and carried out later.
    EXPECT_TRUE(done.empty());
    Answer(kSingle);
    EXPECT_EQ(done, std::vector<std::string>{"ok"});
}

TEST_F(PopupManagerTest, ZeroAndFiveLockOnlyTheRightButton) {
    PopupManager::PopupDoubleDynamic("choose", {0, 5}, Record("left"), Record("right"));
    Step();
    EXPECT_EQ(ui.ReadText(kLeft), "Cancel");
    EXPECT_TRUE(ui.IsInteractable(kLeft));
    // Each round checks the caption first and then lets a second pass, so the five rounds see 5s
    // down to 1s, and the lock is gone after the last.
    for (int t = 5; t >= 1; --t) {
        EXPECT_EQ(ui.ReadText(kRight), "OK(" + std::to_string(t) + "s)");
        EXPECT_FALSE(ui.IsInteractable(kRight));
        host.StepSeconds(1.0);
    }
    EXPECT_EQ(ui.ReadText(kRight), "OK");
    EXPECT_TRUE(ui.IsInteractable(kRight));

    Answer(kLeft);
    EXPECT_EQ(done, std::vector<std::string>{"left"});

    // Closed by its free button while the other counts down: the next popup starts with plain, usable buttons.
    PopupManager::PopupDoubleDynamic("again", {0, 5}, {}, {});
    Step(15);
    Answer(kLeft);
    // Counting on while hidden.
    host.StepSeconds(0.5);
    // The half second in Answer, the half second above and the opening steps make a little over
    // one second, so the count has gone from 5 to 4. The text is read from the component because
    // the popup is hidden.
    EXPECT_EQ(PopupManager::Instance()->doubleBR->Text()->text(), "OK(4s)");
    // Opening this popup has to stop the count-down still running on the right button and reset
    // its caption and lock.
    PopupManager::PopupDoubleStatic("plain", {}, {});
    Step(15);
    EXPECT_EQ(ui.ReadText(kRight), "OK");
    EXPECT_TRUE(ui.IsInteractable(kRight));
}

TEST_F(PopupManagerTest, Titles) {
    // The third case sets both the warning and a custom title: the custom title wins, and without
    // the language flag the key itself is shown. The fourth translates the key.
    const struct {
        PopupCustomInfo info;
        std::string title;
    } cases[] = {
        {{}, "Tips"},
        {{.IsWarning = true, .CustomTitle = {}}, "Warning"},
        {{.IsWarning = true, .UsingCustomTitle = true, .UsingMultiLanguage = false, .CustomTitle = "basic.tips"},
         "basic.tips"},
        {{.UsingCustomTitle = true, .UsingMultiLanguage = true, .CustomTitle = "basic.warning"}, "Warning"},
    };
    for (const auto& c : cases) {
        PopupManager::PopupSingleStatic("message", {}, c.info);
        Step(15);
        EXPECT_EQ(ui.ReadText(kTitle), c.title);
        // Without the answer the next request would wait in the queue and the title would stay
        // that of the old popup.
        Answer(kSingle);
    }
}

TEST_F(PopupManagerTest, ALongMessageOpensAtItsTop) {
    Engine::UI::ScrollRect* scroll = PopupManager::Instance()->scrollRect.get();
    std::string longText;
    // Forty lines make the body higher than it was built, so the content has to grow with it.
    for (int i = 0; i < 40; ++i) {
        longText += "line " + std::to_string(i) + "\n";
    }
    PopupManager::PopupSingleStatic(longText, {});
    Step(15);
    // Scrolls away from the top by hand, so that the second opening has something to reset.
    scroll->content()->SetAnchoredPosition({0.0f, 300.0f});
    Answer(kSingle);
    PopupManager::PopupSingleStatic(longText, {});
    Step();
    // Checked after a single step, so the position has to be reset as the popup opens.
    EXPECT_FLOAT_EQ(scroll->content()->anchoredPosition().y, 0.0f);
    EXPECT_GT(scroll->content()->sizeDelta().y, 1000.0f); // the long body can be scrolled
}

TEST_F(PopupManagerTest, AClickOnTheBlockerReachesNothing) {
    bool screenClicked = false;
    // A separate screen with a button of its own, to be covered by the popup's blocker.
    Engine::UI::UINode::Canvas("Screen")
        .Add(Engine::UI::UINode::Button("Under", {.caption = "Under", .onClick = [&] { screenClicked = true; }})
                 .Anchors({0.0f, 0.0f})
                 .Position({200.0f, 100.0f}))
        .Build(nullptr);
    Step();
    PopupManager::PopupSingleStatic("modal", Record("ok"));
    Step(15);
    const auto result = ui.Click("Screen/Under");
    EXPECT_FALSE(result.reached);
    EXPECT_EQ(result.hit, "EmptyBehaviourSingleton/[ Global UI ]/PopupManager/PopupCanvas/targetGroup/Blocker");
    // Longer than the action delay, so an action started by the click would have run by now. The
    // popup must also still be open, as a click beside the window is no answer.
    host.StepSeconds(0.5);
    EXPECT_FALSE(screenClicked);
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(Open());
}
