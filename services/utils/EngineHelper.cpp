/*
 * Value helpers work on by-value parameters and return the changed copy, so the caller's colour or
 * vector stays as it was. The text tests decode UTF-8 one character at a time and stop at the
 * first character that settles the answer. The remaining functions turn an operation's completed
 * event into a task and stop a routine.
 */
#include "services/utils/EngineHelper.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::Utils {

using Tools::UnicodeText;

Engine::Color EngineHelper::SetAlpha(Engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

Engine::Vector2 EngineHelper::SetX(Engine::Vector2 vector, float x) {
    vector.x = x;
    return vector;
}

Engine::Vector2 EngineHelper::SetY(Engine::Vector2 vector, float y) {
    vector.y = y;
    return vector;
}

Engine::Vector3 EngineHelper::SetX(Engine::Vector3 vector, float x) {
    vector.x = x;
    return vector;
}

Engine::Vector3 EngineHelper::SetY(Engine::Vector3 vector, float y) {
    vector.y = y;
    return vector;
}

Engine::Vector3 EngineHelper::SetZ(Engine::Vector3 vector, float z) {
    vector.z = z;
    return vector;
}

Engine::Task<bool> EngineHelper::ToTask(const std::shared_ptr<Engine::AsyncOperation>& operation) {
    Engine::TaskCompletionSource<bool> completion;
    if (!operation) {
        completion.SetResult(false);
        return completion.Task();
    }
    // The callback holds its own copy of the completion source, because the local one ends when
    // this function returns.
    operation->AddCompleted(
        [completion](Engine::AsyncOperation& done) mutable { completion.TrySetResult(done.isDone()); });
    return completion.Task();
}

bool EngineHelper::IsChinese(char32_t c) {
    // Both bounds are inclusive; ideographs of the extension blocks, such as U+3400, and Chinese
    // punctuation, such as U+3002, give false.
    return c >= 0x4E00 && c <= 0x9FA5;
}

bool EngineHelper::HasChinese(std::string_view str) {
    // Next moves pos past the character it decodes, so the loop has no increment of its own.
    for (std::size_t pos = 0; pos < str.size();) {
        if (IsChinese(UnicodeText::Next(str, pos))) {
            return true;
        }
    }
    return false;
}

bool EngineHelper::AllChinese(std::string_view str) {
    for (std::size_t pos = 0; pos < str.size();) {
        if (!IsChinese(UnicodeText::Next(str, pos))) {
            return false;
        }
    }
    return true;
}

bool EngineHelper::IsInvalid(std::string_view str) {
    return UnicodeText::IsNullOrWhiteSpace(str);
}

bool EngineHelper::Contains(std::string_view str, const std::vector<std::string>& subs) {
    for (const std::string& sub : subs) {
        // An empty substring is found at position 0, so it can't make the result false.
        if (str.find(sub) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

void EngineHelper::KillRoutine(Engine::Behaviour* behaviour, Engine::RoutineHandle routine) {
    if (behaviour != nullptr && routine) {
        behaviour->StopRoutine(routine);
    }
}

} // namespace ORVANE::Utils
