/*
 * Scans the engine's current touches each frame and invokes the event for those in the Began
 * phase.
 */
#include "services/utils/tools/FingerDetector.h"

#include "engine/input/Input.h"

namespace ORVANE::Utils::Tools {

void FingerDetector::Update() {
    for (const Engine::Touch& touch : Engine::Input::touches()) {
        if (touch.phase == Engine::TouchPhase::Began) {
            OnFingerDown.Invoke();
        }
    }
}

} // namespace ORVANE::Utils::Tools
