#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "services/utils/singleton/ComponentSingleton.h"
#include "ui/popup/PopupCustomInfo.h"

namespace Engine {
class RectTransform;
}
namespace Engine::UI {
class CanvasGroup;
class ScrollRect;
class Text;
} // namespace Engine::UI

namespace ORVANE::GameUI::Global::Popup {

class PopupButton;

// The game's one modal message box, on the persistent root: a message with one or two buttons, each of which can be
// locked for some seconds with a count-down in its caption. One popup is open at a time; a request made while one
// is open (or closing) waits in a queue and is shown after the open one was answered. Callers translate the message.
// A button's action runs 0.25 s after the click, once the popup has closed; what an action throws is logged and the
// queue is served all the same. Main thread.
class PopupManager : public Utils::Singleton::ComponentSingleton<PopupManager> {
public:
    using Action = std::function<void()>;
    enum class PopupType { Single = 0, Double = 1 };

    // Set on the scene object.
    Engine::Ref<Engine::UI::CanvasGroup> targetGroup;
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    Engine::Ref<Engine::UI::Text> title;
    Engine::Ref<Engine::UI::Text> body;
    Engine::Ref<Engine::RectTransform> singleT;
    Engine::Ref<Engine::RectTransform> doubleT;
    Engine::Ref<PopupButton> singleB;
    Engine::Ref<PopupButton> doubleBL;
    Engine::Ref<PopupButton> doubleBR;

    static void PopupSingleStatic(const std::string& text, Action action, PopupCustomInfo customInfo = {});
    static void PopupDoubleStatic(const std::string& text, Action actionL, Action actionR,
                                  PopupCustomInfo customInfo = {});
    // The button is locked for `duration` seconds.
    static void PopupSingleDynamic(const std::string& text, int duration, Action action,
                                   PopupCustomInfo customInfo = {});
    // The left button is locked for the first number of seconds, the right one for the second.
    static void PopupDoubleDynamic(const std::string& text, std::pair<int, int> duration, Action actionL,
                                   Action actionR, PopupCustomInfo customInfo = {});

    // A popup is open or still closing.
    bool isPopping() const { return _isPopping; }
    size_t waiting() const { return _waitQueue.size(); }

protected:
    void OnAwake() override;

private:
    static void Console(const std::string& text, const PopupCustomInfo& customInfo);
    // Shows the popup now, or queues the request (which repeats the call) while one is open.
    static void Request(const std::string& text, PopupType type, std::vector<int> durations,
                        std::vector<Action> actions, const PopupCustomInfo& customInfo, bool log);
    void ChangeUI(const std::string& text, PopupType popupType, const PopupCustomInfo& customInfo);
    void PopUp(const std::vector<int>& durations, const std::vector<PopupButton*>& buttonsToPop,
               std::vector<Action> actions);
    void PopDown();
    void FitBody();
    void OnButton(size_t index, size_t needed);
    void ActionDelay(Action action, float delay);

    std::deque<std::function<void()>> _waitQueue;
    std::optional<std::vector<Action>> _actions;
    bool _isPopping = false;
    // The body's height as built, and what the scroll content holds around it.
    float _bodyHeight = -1.0f;
    float _contentInset = 0.0f;
};

} // namespace ORVANE::GameUI::Global::Popup
