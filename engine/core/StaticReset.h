#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace Engine {

// App-wide static services register how to return to their initial state, so that the test kit can reset them
// between tests and one test cannot leak into the next. Resets run in the reverse order of registration.
//
// A service keeps its state in one object made by MakeState and held in a function-local static:
//     PrefsState& State() {
//         static PrefsState& state = Engine::StaticReset::MakeState<PrefsState>("ORVANE::Global::OrvPrefs");
//         return state;
//     }
// The state is built on first use and never destroyed: nothing of it runs during static destruction, and a thread or
// a waiting coroutine that still holds it at exit stays valid. A reset assigns it a fresh T; a state that cannot be
// assigned (it holds a mutex) or that keeps something across resets passes its own reset, which is given the state.
class StaticReset {
public:
    // Registers a reset under a name; registering the same name again replaces the earlier one.
    static void Register(const std::string& name, std::function<void()> reset);
    static void ResetAll();

    template <class T> static T& MakeState(const std::string& name) {
        static_assert(std::is_default_constructible_v<T> && std::is_move_assignable_v<T>,
                      "a state that cannot be assigned afresh passes its own reset");
        return MakeState<T>(name, [](T& state) { state = T{}; });
    }

    template <class T, class Reset> static T& MakeState(const std::string& name, Reset reset) {
        static_assert(std::is_invocable_v<Reset&, T&>, "the reset is called with the state");
        T* state = new T();
        Register(name, [state, reset = std::move(reset)]() mutable { reset(*state); });
        return *state;
    }
};

} // namespace Engine
