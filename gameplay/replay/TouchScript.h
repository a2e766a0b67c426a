#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace ORVANE::Gameplay::Replay {

// A replay of touches: one sample a line, "TIME FINGER PHASE X Y" (TIME on the song clock in seconds, FINGER any
// number naming the finger, PHASE one of began, moved, stationary, ended, canceled, X and Y screen pixels from the
// bottom left); "#" starts a comment and blank lines are skipped.
struct TouchSample {
    double time = 0;
    long long finger = 0;
    Engine::TouchPhase phase = Engine::TouchPhase::Began;
    Engine::Vector2 position;
};

class TouchScript {
public:
    // The samples of a text, in line order; throws std::invalid_argument naming the line that cannot be read.
    static std::vector<TouchSample> Parse(std::string_view text);
    // The samples of a file; throws std::runtime_error when it cannot be read, else as Parse.
    static std::vector<TouchSample> Load(const std::string& path);
    // The phase of its script name ("began" ...), false when there is none.
    static bool ParsePhase(std::string_view word, Engine::TouchPhase& phase);
};

} // namespace ORVANE::Gameplay::Replay
