/*
 * Checks that the detector raises OnFingerDown once for each new press, whether it comes from a
 * touch or the mouse. Each round queues input, calls Step to run the engine, and then reads a
 * counter that the handler holds by reference.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/testing/EngineFixture.h"
#include "services/utils/tools/FingerDetector.h"

using Engine::GameObject;
using Engine::InputEvent;
using ORVANE::Utils::Tools::FingerDetector;

namespace {

class FingerDetectorTest : public Engine::Testing::EngineFixture {};

} // namespace

TEST_F(FingerDetectorTest, EveryBeganTouchRaisesTheEventOnce) {
    LoadScene("Touches", [] { GameObject::Create("detector")->AddComponent<FingerDetector>(); });
    auto* detector = GameObject::Find("detector")->GetComponent<FingerDetector>();
    int downs = 0;
    detector->OnFingerDown += [&] { ++downs; };
    Engine::Input::Queue(InputEvent::Pointer(InputEvent::Type::PointerDown, 11, {10, 10}));
    Engine::Input::Queue(InputEvent::Pointer(InputEvent::Type::PointerDown, 12, {50, 10}));
    Step();
    EXPECT_EQ(downs, 2);
    // Held fingers do not count again; the mouse's left button is one more finger.
    Engine::Input::Queue(InputEvent::Mouse(InputEvent::Type::MouseDown, 0, {90, 10}));
    Step();
    EXPECT_EQ(downs, 3);
    // This step has no new input: a count still at 3 shows that a held press is not reported
    // again.
    Step();
    EXPECT_EQ(downs, 3);
}
