/*
 * Checks how layout components move, resize and scale UI nodes when the screen's aspect differs
 * from a 1920 x 1080 reference. BuildAll puts the component setups into one canvas; a test sets
 * the screen size, steps a frame and compares the transforms with worked-out values. In these
 * comments r is the screen's aspect divided by the reference aspect, so r above 1 means a wider
 * screen. The safe area is checked by direct calls first, then through the DeviceModel setting,
 * which must be set before anything reads it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Config.h"
#include "engine/device/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UINode.h"
#include "ui/components/AutoAnchorPos.h"
#include "ui/components/AutoAnchorScale.h"
#include "ui/components/AutoBackGround.h"
#include "ui/components/AutoChangeScale.h"
#include "ui/components/AutoMatchSize.h"
#include "ui/components/AutoSafeArea.h"
#include "ui/components/SafeAreaUtility.h"

using namespace ORVANE::GameUI::Global::Components;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::UINode;

namespace {

class LayoutComponentsTest : public Engine::Testing::EngineFixture {
protected:
    // Raw pointers into the loaded scene, filled by the Attach callbacks of BuildAll. They own
    // nothing, so a result belongs to the scene it came from, and the screen-shape loop takes a
    // new one per case.
    struct Built {
        AutoAnchorPos* pos = nullptr;
        AutoAnchorScale* size = nullptr;
        AutoAnchorScale* scale = nullptr;
        AutoBackGround* background = nullptr;
        AutoChangeScale* pad = nullptr;
        AutoChangeScale* inverse = nullptr;
        AutoMatchSize* match = nullptr;
        AutoSafeArea* safe = nullptr;
    };

    // The callbacks write to b by reference, so this relies on LoadScene running the builder
    // before it returns. The fields are set inside the callbacks, which lets the first layout use
    // them: one test reads positions without a Step.
    Built BuildAll() {
        Built b;
        LoadScene("Layout", [&b] {
            UINode::Canvas("Canvas")
                .Attach<AutoMatchSize>([&b](AutoMatchSize* m) { b.match = m; })
                .Add(UINode::Empty("Pos").Attach<AutoAnchorPos>([&b](AutoAnchorPos* c) {
                    // The Over ratios apply when r is above 1, the Less ratios when it is below.
                    // For x, r = 0.75 gives 100 - 1920 x 0.25 x 0.3 = -44, while r = 1.21875 uses
                    // 0.1 and gives 142.
                    c->originPos = {100, 50};
                    c->deltaOverRatio = {0.1f, 0.2f};
                    c->deltaLessRatio = {0.3f, 0.4f};
                    c->enableX = c->enableY = true;
                    b.pos = c;
                }))
                .Add(UINode::Empty("Size").Attach<AutoAnchorScale>([&b](AutoAnchorScale* c) {
                    c->originScale = {400, 300};
                    c->deltaOverRatio = {0.5f, 0.0f};
                    c->deltaLessRatio = {0.0f, 0.5f};
                    c->enableX = c->enableY = true;
                    b.size = c;
                }))
                .Add(UINode::Empty("Scale").Attach<AutoAnchorScale>([&b](AutoAnchorScale* c) {
                    // In LocalScale mode the deltas act on the bare ratio, without the reference
                    // width or height: r = 0.75 gives y = 1 - 0.25 x 2 = 0.5.
                    c->usingType = AutoAnchorScale::Type::LocalScale;
                    c->originScale = {1, 1};
                    c->deltaOverRatio = {1, 0};
                    c->deltaLessRatio = {0, 2};
                    c->enableX = c->enableY = true;
                    b.scale = c;
                }))
                .Add(UINode::Empty("Background").Attach<AutoBackGround>([&b](AutoBackGround* c) {
                    // Grows with r but does not shrink below the factor: 1.2 x 1.21875 = 1.4625 on
                    // the wide screen, still 1.2 at 4:3.
                    c->factor = 1.2f;
                    b.background = c;
                }))
                .Add(UINode::Empty("Pad").Attach<AutoChangeScale>([&b](AutoChangeScale* c) {
                    c->originalScale = {2, 2, 2};
                    b.pad = c;
                }))
                .Add(UINode::Empty("Inverse").Attach<AutoChangeScale>([&b](AutoChangeScale* c) {
                    c->originalScale = {2, 2, 2};
                    // The pad node stays at 2 on wide screens; this one scales there by r. On a
                    // narrow screen the inverse flags enlarge it to 2 / 0.75 = 2.6667, and with
                    // disableZ off z goes along.
                    c->withWideScreen = true;
                    c->inverse = c->inverse2 = true;
                    c->disableZ = false;
                    b.inverse = c;
                }))
                .Add(UINode::Empty("Safe").Stretch().Attach<AutoSafeArea>([&b](AutoSafeArea* c) { b.safe = c; }))
                .Build(nullptr);
        });
        return b;
    }

    static Engine::RectTransform* RectOf(Engine::Component* c) {
        return dynamic_cast<Engine::RectTransform*>(c->transform());
    }
};

// Used for positions and sizes in the hundreds, with a wider tolerance than the Vector3 overload,
// which compares scales between 0.5 and 3.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

} // namespace

TEST_F(LayoutComponentsTest, EachScreenShapeTable) {
    const struct {
        int w, h;
        Vector2 pos, size;
        Vector3 scale;
        float background;
        Vector3 pad, inverse;
        float match;
    } cases[] = {
        // 16:9: everything at its reference values.
        {1920, 1080, {100, 50}, {400, 300}, {1, 1, 1}, 1.2f, {2, 2, 2}, {2, 2, 2}, 0},
        // r = 1.21875: 1920 x 0.21875 x 0.1 = 42 units to the right.
        {2340, 1080, {142, 97.25f}, {610, 300}, {1.21875f, 1, 1}, 1.4625f, {2, 2, 2}, {2.4375f, 2.4375f, 2.4375f}, 1},
        // 4:3, r = 0.75: the pad scale follows r, the inverse one 1 / r.
        {2048,
         1536,
         {-44, -58},
         {400, 165},
         {1, 0.5f, 1},
         1.2f,
         {1.5f, 1.5f, 2},
         {2.6666667f, 2.6666667f, 2.6666667f},
         0},
        // 21:9, r = 1.3125: with the wide screen allowed, the inverse pair keeps r itself.
        {2520, 1080, {160, 117.5f}, {700, 300}, {1.3125f, 1, 1}, 1.575f, {2, 2, 2}, {2.625f, 2.625f, 2.625f}, 1},
    };
    for (const auto& c : cases) {
        Engine::Screen::SetSize(c.w, c.h);
        const Built b = BuildAll();
        Step();
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        ExpectNear(RectOf(b.pos)->anchoredPosition(), c.pos, at + " pos");
        ExpectNear(RectOf(b.size)->sizeDelta(), c.size, at + " size");
        ExpectNear(b.scale->transform()->localScale(), c.scale, at + " scale");
        ExpectNear(b.background->transform()->localScale(), {c.background, c.background, 1}, at + " background");
        ExpectNear(b.pad->transform()->localScale(), c.pad, at + " pad");
        ExpectNear(b.inverse->transform()->localScale(), c.inverse, at + " inverse");
        EXPECT_FLOAT_EQ(b.match->GetComponent<Engine::UI::CanvasScaler>()->matchWidthOrHeight(), c.match) << at;
        ExpectNear(RectOf(b.safe)->offsetMin(), {0, 0}, at + " safe min");
        ExpectNear(RectOf(b.safe)->offsetMax(), {0, 0}, at + " safe max");
    }
}

TEST_F(LayoutComponentsTest, ScreenChangesShowOnTheNextFrame) {
    const Built b = BuildAll();
    // No Step yet: the layout is already in place when BuildAll returns. The fixture's starting
    // screen size gives r = 1 here.
    ExpectNear(RectOf(b.pos)->anchoredPosition(), {100, 50}, "16:9");
    Engine::Screen::SetSize(2340, 1080);
    Step();
    ExpectNear(RectOf(b.pos)->anchoredPosition(), {142, 97.25f}, "wider");
}

TEST_F(LayoutComponentsTest, AMinimisedWindowOrAZeroCustomRatioLeavesEveryTarget) {
    Engine::Screen::SetSize(2340, 1080);
    const Built b = BuildAll();
    Step();
    // A zero height part would make the reference aspect 16 / 0. The component has to keep its
    // last size of 610 x 300 instead of writing a zero or infinite one.
    b.size->usingCustomRatio = true;
    b.size->customScreenRatio = {16, 0};
    Step();
    ExpectNear(RectOf(b.size)->sizeDelta(), {610, 300}, "zero custom part");
    // Width 0 would make r = 0 and break 1 / r, height 0 would make r infinite, and 0 x 0 gives
    // NaN. The layout of the 2340 x 1080 frame has to survive each of them.
    for (const auto& [w, h] : {std::pair{0, 1080}, std::pair{2340, 0}, std::pair{0, 0}}) {
        Engine::Screen::SetSize(w, h);
        Step();
        ExpectNear(RectOf(b.pos)->anchoredPosition(), {142, 97.25f}, "minimised pos");
        ExpectNear(b.background->transform()->localScale(), {1.4625f, 1.4625f, 1}, "minimised background");
        ExpectNear(b.pad->transform()->localScale(), {2, 2, 2}, "minimised pad");
        ExpectNear(b.inverse->transform()->localScale(), {2.4375f, 2.4375f, 2.4375f}, "minimised inverse");
        ExpectNear(RectOf(b.safe)->offsetMax(), {0, 0}, "minimised safe");
        EXPECT_TRUE(std::isfinite(b.scale->transform()->localScale().x));
    }
}

TEST_F(LayoutComponentsTest, CustomRatioAndCustomOrigins) {
    Engine::Screen::SetSize(2340, 1080);
    const Built b = BuildAll();
    b.pos->usingCustomRatio = true;
    b.pos->customScreenRatio = {2, 1}; // r = 2.1666667 / 2 = 1.0833334, reference width 2160
    b.pos->usingCustomOrigin = true;
    b.pos->customOverOrigin = {-500, -600};
    // With y switched off and r above 1, y takes the custom -600. x is still adapted from
    // originPos and ignores -500: 100 + 2160 x 0.0083333 = 118.
    b.pos->enableY = false;
    Step();
    // The adapted axis starts from originPos; the other takes the custom start.
    ExpectNear(RectOf(b.pos)->anchoredPosition(), {100 + 2160 * (0.0833334f * 0.1f), -600}, "custom");
    Engine::Screen::SetSize(2160, 1080);
    Step();
    // 2160 / 1080 is exactly the custom ratio of 2, so r = 1 and neither delta nor custom origin
    // applies. y goes back to originPos although it is switched off.
    ExpectNear(RectOf(b.pos)->anchoredPosition(), {100, 50}, "custom aspect reached");
}

TEST_F(LayoutComponentsTest, SafeAreaByDeviceModel) {
    const Rect full2340(0, 0, 2340, 1080);
    const struct {
        const char* model;
        int w, h;
        Rect platform;
        // The strip cut from the left and the right alike, so the width is w - 2 x inset. In the
        // first Pixel row the platform's area leaves 44 on the left and 2400 - 44 - 2322 = 34 on
        // the right, and the larger one counts for both sides.
        float inset;
    } cases[] = {
        {"iPhone15,2", 2556, 1179, Rect(0, 0, 2556, 1179), 130}, // model number above 14
        {"iPhone16", 1920, 1080, Rect(0, 0, 1920, 1080), 130},   // eight characters are enough
        {"iPhone12,1", 2340, 1080, full2340, 110},               // 2.17:1
        {"iPhone12,1", 1920, 1080, Rect(0, 0, 1920, 1080), 0},
        {"iPhone14,5", 2532, 1170, Rect(0, 0, 2532, 1170), 110}, // 14 is not above 14
        {"iPhone9,1", 2340, 1080, full2340, 110},                // "9," is no number: by the aspect
        {"iPhone9,1", 1334, 750, Rect(0, 0, 1334, 750), 0},
        {"iPhone", 2340, 1080, full2340, 110}, // too short to read a number
        {"iPhone7", 2340, 1080, full2340, 110},
        {"PC", 2340, 1080, full2340, 0},                      // no notch
        {"Pixel 8", 2400, 1080, Rect(44, 0, 2322, 1080), 44}, // the wider side of the platform's area
        {"Pixel 8", 2400, 1080, Rect(20, 0, 2300, 1080), 80},
    };
    for (const auto& c : cases) {
        const Rect safe = SafeAreaUtility::Compute(c.model, c.w, c.h, c.platform);
        EXPECT_FLOAT_EQ(safe.x, c.inset) << c.model << " " << c.w;
        EXPECT_FLOAT_EQ(safe.width, static_cast<float>(c.w) - 2 * c.inset) << c.model << " " << c.w;
        EXPECT_FLOAT_EQ(safe.y, 0) << c.model;
        EXPECT_FLOAT_EQ(safe.height, static_cast<float>(c.h)) << c.model;
    }
}

TEST_F(LayoutComponentsTest, TheDeviceModelSettingDrivesTheSafeAreaComponents) {
    // Has to come before BuildAll: the model is read once and kept, so a component that read it
    // earlier would fix another value for the run.
    Engine::Config::Set("DeviceModel", "iPhone15,2");
    Engine::Screen::SetSize(2340, 1080);
    const Built b = BuildAll();
    b.pos->usingSafeArea = true; // w = 2340 - 260 = 2080: r = 1.0833334
    Step();
    EXPECT_EQ(SafeAreaUtility::DeviceModel(), "iPhone15,2");
    ExpectNear(RectOf(b.safe)->offsetMin(), {130, 0}, "safe min");
    ExpectNear(RectOf(b.safe)->offsetMax(), {-130, 0}, "safe max");
    // x = 100 + 16 = 116 and y = 50 + 18 = 68. The ratio comes from the safe width of 2080, while
    // the deltas still scale with 1920 x 1080.
    ExpectNear(RectOf(b.pos)->anchoredPosition(), {100 + 1920 * (0.0833334f * 0.1f), 50 + 0.0833334f * 0.2f * 1080},
               "safe pos");
    // Read once: a later change of the setting is not seen in this run.
    Engine::Config::Set("DeviceModel", "PC");
    Step();
    ExpectNear(RectOf(b.safe)->offsetMin(), {130, 0}, "still the first model");
}
