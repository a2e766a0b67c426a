#pragma once

#include <functional>
#include <string>

namespace Engine {

// App-wide static services register how to return to their initial state, so that the test kit can reset them
// between tests and one test cannot leak into the next. Resets run in the reverse order of registration.
class StaticReset {
public:
    // Registers a reset under a name; registering the same name again replaces the earlier one.
    static void Register(const std::string& name, std::function<void()> reset);
    static void ResetAll();
};

} // namespace Engine
