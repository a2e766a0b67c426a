/*
 * Checks Input from end to end, mostly by feeding hand-made SDL events through SdlInput and
 * reading the state after a frame. Feed only queues, so a test sees the effect of its events after
 * the next Step(), and everything fed between two steps belongs to one frame. No test sets a
 * window size, so positions are scaled by the Screen's size; the expected numbers rest on 1920 by
 * 1080 pixels and frames of 1/60 second. Scripts and the focus-loss event go to Input directly.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

#include <vector>

#include "engine/core/Config.h"
#include "engine/core/Exceptions.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;

namespace {

// Takes x and y as fractions of the window from the top left, as SDL reports fingers.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The button is the left one. The default source 0 stands for a real mouse, while
// SDL_TOUCH_MOUSEID makes it an event derived from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// Looks a touch up by id, since its index in the list can shift when other touches end. The
// pointer leads into Input's own vector, so fetch it again after each Step().
const Touch* FindFinger(int fingerId) {
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

class InputTest : public Testing::EngineFixture {
protected:
    // Expects the event to be recognised as input, which also holds for one that is dropped, such
    // as a key repeat.
    void Feed(const SDL_Event& e) { EXPECT_TRUE(SdlInput::Feed(e)); }
};

} // namespace

// Platform finger ids are arbitrary numbers (9001, 42), while Input hands out 0 and 1 in order of
// arrival.
TEST_F(InputTest, FingersGetTheLowestFreeIdAndIdsAreReusedAfterTheEndFrame) {
    Feed(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    Feed(Finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // Normalised top-left coordinates become pixels from the bottom left.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(480, 540));

    Feed(Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    Step();
    // Id 0 is still held by the ending touch in this frame, so the new finger gets 2.
    ASSERT_NE(FindFinger(0), nullptr);
    EXPECT_EQ(FindFinger(0)->phase, TouchPhase::Ended);
    ASSERT_NE(FindFinger(2), nullptr);
    EXPECT_EQ(FindFinger(2)->phase, TouchPhase::Began);
    EXPECT_EQ(FindFinger(2)->position, Vector2(960, 810));

    // The ended touch is gone now and ids 1 and 2 remain, so the finger that lands next takes 0
    // again instead of 3.
    Step();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(FindFinger(0), nullptr);
    Feed(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    Step();
    ASSERT_NE(FindFinger(0), nullptr);
    EXPECT_EQ(FindFinger(0)->phase, TouchPhase::Began);
}

// Follows one finger through its whole life, with one table row per frame.
TEST_F(InputTest, PhasesFollowTheFingerWithDeltas) {
    struct Case {
        std::vector<SDL_Event> events;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
        float deltaTime;
    };
    const float dt = 1.0f / 60.0f;
    // Two moves in one frame count as one: 0.5 to 0.6 of 1920 is 960 to 1152, a delta of 192. A
    // move to the same place leaves the touch Stationary. The lift also carries a position, so the
    // Ended frame still reports the last 0.1 * 1080 = 108 pixels.
    std::vector<Case> cases = {
        {{Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)}, TouchPhase::Began, {960, 540}, {0, 0}, 0.0f},
        {{}, TouchPhase::Stationary, {960, 540}, {0, 0}, dt},
        {{Finger(SDL_FINGERMOTION, 3, 0.55f, 0.5f), Finger(SDL_FINGERMOTION, 3, 0.6f, 0.5f)},
         TouchPhase::Moved,
         {1152, 540},
         {192, 0},
         dt},
        {{Finger(SDL_FINGERMOTION, 3, 0.6f, 0.5f)}, TouchPhase::Stationary, {1152, 540}, {0, 0}, dt},
        {{Finger(SDL_FINGERUP, 3, 0.6f, 0.4f)}, TouchPhase::Ended, {1152, 648}, {0, 108}, dt},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        for (const SDL_Event& e : cases[i].events) {
            Feed(e);
        }
        Step();
        ASSERT_EQ(Input::touchCount(), 1);
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, cases[i].phase);
        EXPECT_EQ(t.position, cases[i].position);
        EXPECT_EQ(t.deltaPosition, cases[i].delta);
        EXPECT_NEAR(t.deltaTime, cases[i].deltaTime, 1e-5);
        // The starting point must not follow the finger, so it is the same in every row.
        EXPECT_EQ(t.rawPosition, Vector2(960, 540));
    }
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
}

// The lift is held back for a frame, so code that polls once per frame sees both phases.
TEST_F(InputTest, ATapWithinOneFrameBeginsThenEndsInTheNextFrame) {
    Feed(Finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERUP, 11, 0.5f, 0.5f));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Walks the mouse through press, drag and release as a touch, then through the two cases in which
// it makes none. The steps build on each other, so their order matters.
TEST_F(InputTest, TheLeftMouseButtonIsFingerZeroUnlessSwitchedOff) {
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 80));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Window row 80 counts from the top, so the height from the bottom is 1080 - 80 = 1000.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 1000));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 1000, 0));

    // A finger that lands while the mouse is down gets the next id.
    Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Feed(MouseMotion(120, 80));
    Step();
    ASSERT_NE(FindFinger(0), nullptr);
    EXPECT_EQ(FindFinger(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(FindFinger(0)->deltaPosition, Vector2(20, 0));
    ASSERT_NE(FindFinger(1), nullptr);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Feed(MouseButton(SDL_MOUSEBUTTONUP, 120, 80));
    Step();
    EXPECT_EQ(FindFinger(0)->phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // Mouse events SDL made up from touches move the mouse but make no touch.
    Feed(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    // The one touch counted after this step is finger 1 in its Ended frame; the derived press
    // shows up only as a held mouse button.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID));
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButton(0));

    Config::Set("MouseAsTouch", "false");
    // Button 0 is still held by the derived press, so it is released before the real press, which
    // then has to count as a new one even within the same frame.
    Feed(MouseButton(SDL_MOUSEBUTTONUP, 300, 300, SDL_TOUCH_MOUSEID));
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

// The left arrow is held over several frames while space goes down and up within one, so both
// timings are compared side by side.
TEST_F(InputTest, KeysGoDownHeldAndUpAndAQuickPressIsNotLost) {
    Feed(Key(SDL_KEYDOWN, SDLK_LEFT));
    Feed(Key(SDL_KEYDOWN, SDLK_SPACE));
    Feed(Key(SDL_KEYUP, SDLK_SPACE));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // The release of space is already queued but must not show before the next frame, or the press
    // and the release would appear together.
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());

    Feed(Key(SDL_KEYDOWN, SDLK_LEFT, 1)); // a repeat is no new press
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    Feed(Key(SDL_KEYUP, SDLK_LEFT));
    Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Feed(Key(SDL_KEYDOWN, SDLK_RETURN));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    // Escape went down in the same frame and must add no character; only return does.
    EXPECT_EQ(Input::inputString(), "\n");
}

// Composed text is shown while it is being edited and gives way to the committed text.
TEST_F(InputTest, TextInputCollectsTheFramesTextAndComposition) {
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    SDL_strlcpy(edit.edit.text, "ni", sizeof(edit.edit.text));
    Feed(edit);
    Step();
    EXPECT_EQ(Input::compositionString(), "ni");

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "\xE4\xBD\xA0", sizeof(text.text.text)); // 你
    Feed(text);
    // Fed after the text, so '\b' has to come after the three UTF-8 bytes of the character;
    // inputString keeps the order of events.
    Feed(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Step();
    EXPECT_EQ(Input::inputString(), "\xE4\xBD\xA0\b");
    // No empty composition event was fed: committing text is itself expected to end the
    // composition.
    EXPECT_EQ(Input::compositionString(), "");
    Step();
    EXPECT_EQ(Input::inputString(), "");
}

// Script fingers 100 and 200 become ids 0 and 1, as platform fingers would.
TEST_F(InputTest, AScriptFeedsTouchesFrameByFrame) {
    InputScript script;
    script.Down(0, 100, {10, 10})
        .Down(1, 200, {20, 20})
        .Move(2, 100, {15, 10})
        .Up(2, 200, {20, 20})
        .Up(3, 100, {15, 10});
    Input::Play(script);
    EXPECT_TRUE(Input::isScriptPlaying());
    // Each row lists the touches of one frame in order, as id and phase. Finger 100 has no event
    // in frame 1 and must still be listed, as Stationary. The empty last row checks that its touch
    // is gone one frame after it ended.
    std::vector<std::vector<std::pair<int, TouchPhase>>> expected = {
        {{0, TouchPhase::Began}},
        {{0, TouchPhase::Stationary}, {1, TouchPhase::Began}},
        {{0, TouchPhase::Moved}, {1, TouchPhase::Ended}},
        {{0, TouchPhase::Ended}},
        {},
    };
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame);
        Step();
        // Stops the test on a wrong count, because GetTouch throws for an index past the end.
        ASSERT_EQ(Input::touchCount(), static_cast<int>(expected[frame].size()));
        for (size_t i = 0; i < expected[frame].size(); ++i) {
            EXPECT_EQ(Input::GetTouch(static_cast<int>(i)).fingerId, expected[frame][i].first);
            EXPECT_EQ(Input::GetTouch(static_cast<int>(i)).phase, expected[frame][i].second);
        }
    }
    EXPECT_FALSE(Input::isScriptPlaying());
}

// A finger and a key are both down when the focus goes. The touch must be reported as Canceled for
// one frame, not Ended, and the key must show a release though no key-up was fed.
TEST_F(InputTest, LosingFocusCancelsTouchesAndReleasesKeys) {
    Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Feed(Key(SDL_KEYDOWN, SDLK_a));
    Step();
    InputEvent cancel;
    cancel.type = InputEvent::Type::CancelAll;
    // Queued on Input directly because SdlInput::Translate makes no CancelAll event.
    Input::Queue(cancel);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Of 25 fingers landing in one frame the first 20 take ids 0 to 19, and the other five get no
// touch.
TEST_F(InputTest, NoMoreThanTwentyFingersAreTracked) {
    for (int i = 0; i < 25; ++i) {
        Feed(Finger(SDL_FINGERDOWN, 1000 + i, 0.5f, 0.5f));
    }
    Step();
    ASSERT_EQ(Input::touchCount(), Input::kMaxTouches);
    EXPECT_EQ(Input::GetTouch(19).fingerId, 19);
}
