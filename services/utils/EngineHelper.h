#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/RoutineScheduler.h"
#include "engine/tasks/Task.h"

namespace Engine {
class AsyncOperation;
class Behaviour;
} // namespace Engine

namespace ORVANE::Utils {

// Small helpers over engine values: copies with one component replaced, an awaitable for an engine operation, the
// Chinese-character and text validity tests of the game's input rules, and stopping a frame routine.
class EngineHelper {
public:
    static Engine::Color SetAlpha(Engine::Color color, float alpha);
    static Engine::Vector2 SetX(Engine::Vector2 vector, float x);
    static Engine::Vector2 SetY(Engine::Vector2 vector, float y);
    static Engine::Vector3 SetX(Engine::Vector3 vector, float x);
    static Engine::Vector3 SetY(Engine::Vector3 vector, float y);
    static Engine::Vector3 SetZ(Engine::Vector3 vector, float z);

    // Completes with the operation's done flag when it raises its completed event (at once when it is done already).
    // A null operation completes with false.
    static Engine::Task<bool> ToTask(const std::shared_ptr<Engine::AsyncOperation>& operation);

    // A CJK unified ideograph of the basic block, U+4E00 to U+9FA5.
    static bool IsChinese(char32_t c);
    // The UTF-8 text holds a character IsChinese.
    static bool HasChinese(std::string_view str);
    // Every character of the UTF-8 text IsChinese (true for "").
    static bool AllChinese(std::string_view str);
    // Empty or only white space.
    static bool IsInvalid(std::string_view str);
    static bool IsValid(std::string_view str) { return !IsInvalid(str); }
    // The text contains every one of the substrings (true for none).
    static bool Contains(std::string_view str, const std::vector<std::string>& subs);

    // Stops the routine on the behaviour when the handle names one.
    static void KillRoutine(Engine::Behaviour* behaviour, Engine::RoutineHandle routine);
};

} // namespace ORVANE::Utils
