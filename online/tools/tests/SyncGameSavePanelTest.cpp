/*
 * Drives the hourglass overlay through its static calls and steps frames to see the mask, colours,
 * rotation and lifetime change. Each test launches its own overlay in an empty scene.
 */
#include <gtest/gtest.h>

#include "engine/scene/RectTransform.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Image.h"
#include "online/tools/SyncGameSavePanel.h"

using ORVANE::Network::Tools::SyncGameSavePanel;

namespace {

class SyncGameSavePanelTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        LoadScene("Empty", [] {});
    }
    // Dereferences the instance unchecked, so use it only while an overlay is live.
    static SyncGameSavePanel& Panel() { return *SyncGameSavePanel::Instance(); }
};

TEST_F(SyncGameSavePanelTest, StatesTweenTheMaskAndTheColourOverHalfASecond) {
    SyncGameSavePanel::Launch();
    ASSERT_TRUE(SyncGameSavePanel::IsRunning());
    EXPECT_EQ(Panel().scalar->sizeDelta().y, 0);
    EXPECT_EQ(Panel().hourglass->color().a, 0);

    SyncGameSavePanel::SetUploading();
    // 31 steps have to cover the whole 0.5 s tween, since the checks below expect its end values.
    Step(31);
    EXPECT_NEAR(Panel().scalar->sizeDelta().y, Panel().maskScale.y, 1e-3);
    EXPECT_EQ(Panel().hourglass->color(), Panel().defaultColor);
    // The bulbs are not tweened; matching colours show that Update copied them from the main
    // glass.
    EXPECT_EQ(Panel().hourglassT->color(), Panel().defaultColor);
    EXPECT_EQ(Panel().hourglassB->color(), Panel().defaultColor);

    SyncGameSavePanel::SetUploadFailed();
    Step(31);
    EXPECT_EQ(Panel().hourglass->color(), Panel().failedColor);
    SyncGameSavePanel::SetUploaded();
    Step(31);
    EXPECT_NEAR(Panel().scalar->sizeDelta().y, 0, 1e-3);
    EXPECT_EQ(Panel().hourglass->color(), Panel().succeedColor);
}

TEST_F(SyncGameSavePanelTest, TheGlassTurnsEveryFrame) {
    SyncGameSavePanel::Launch();
    const float before = Panel().rotation->localEulerAngles().z;
    Step(10);
    EXPECT_NE(Panel().rotation->localEulerAngles().z, before);
}

TEST_F(SyncGameSavePanelTest, ADisposalWaitsItsDelayAndANewLaunchCancelsIt) {
    SyncGameSavePanel::Launch();
    SyncGameSavePanel::DisposeDelay(1);
    Step(30);
    SyncGameSavePanel::Launch(); // cancels the pending disposal
    // Together with the 30 steps before, this makes 120, well past the first disposal's one
    // second, for which 62 steps suffice below. An overlay still live proves the cancellation.
    Step(90);
    ASSERT_TRUE(SyncGameSavePanel::IsRunning());
    SyncGameSavePanel::DisposeDelay(1);
    Step(62);
    EXPECT_FALSE(SyncGameSavePanel::IsRunning());
    // Without a live overlay, the state changes do nothing.
    SyncGameSavePanel::SetUploading();
    SyncGameSavePanel::SetUploaded();
    SyncGameSavePanel::DisposeDelay(1);
    EXPECT_FALSE(SyncGameSavePanel::IsRunning());
}

TEST_F(SyncGameSavePanelTest, ItGoesWithItsScene) {
    SyncGameSavePanel::Launch();
    LoadScene("Other", [] {});
    // The overlay belongs to the scene it was launched in, so replacing that scene must clear the
    // instance without a call to Dispose.
    Step();
    EXPECT_FALSE(SyncGameSavePanel::IsRunning());
}

} // namespace
