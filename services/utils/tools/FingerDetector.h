#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace ORVANE::Utils::Tools {

// Raises OnFingerDown once for every touch that begins, each frame (two fingers landing in one frame give two
// calls). The mouse's left button is finger 0 of the engine's input, so a click counts too.
class FingerDetector : public Engine::Behaviour {
public:
    Engine::Event<> OnFingerDown;

protected:
    void Update() override;
};

} // namespace ORVANE::Utils::Tools
