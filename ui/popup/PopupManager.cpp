/*
 * Runs a modal message box from request to answer. The static calls end in Request, which fills
 * and opens the window, or stores a repeat of itself in the wait queue while a popup is up. A
 * click reaches OnButton, which starts two things side by side: PopDown fades the window out in
 * 0.2 s and then clears _isPopping, and ActionDelay waits 0.25 s, runs the button's action and
 * serves one waiting request. The window must be free before that request is tried, so the two
 * times depend on each other.
 */
#include "ui/popup/PopupManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "services/language/LanguageManager.h"
#include "services/utils/TweenHelper.h"
#include "ui/popup/PopupButton.h"

namespace ORVANE::GameUI::Global::Popup {
namespace {

using Language::LanguageManager;

constexpr float kOpenTime = 0.2f;
constexpr float kClosedScale = 1.0f / 1.2f;
// Has to stay longer than kOpenTime, which is also the closing time. If the action ran before the
// fade had ended, _isPopping would still be set, and a popup opened by the action or taken from
// the queue would be put in the queue instead of shown.
constexpr float kActionDelay = 0.25f;

// Counts a locked button down second by second in its caption, "OK(3s)", "OK(2s)", "OK(1s)", then frees it.
Engine::Routine CountDown(Engine::Ref<PopupButton> button, int seconds) {
    button->Button()->SetInteractable(false);
    for (int t = seconds; t > 0; --t) {
        // The caption is built anew every second, so it follows a change of language during the
        // count.
        button->Text()->SetText(button->TextStr() + "(" + std::to_string(t) + "s)");
        co_await Engine::WaitForSecondsRealtime(1.0f);
        // The button can be destroyed during the wait, so the reference is tested before it is
        // used again.
        if (!button) {
            co_return;
        }
    }
    button->Text()->SetText(button->TextStr());
    button->Button()->SetInteractable(true);
}

// The tween reads its start value from the transform, so closing a popup that is still opening
// continues from the scale it has reached.
Engine::Tween ScaleTo(Engine::Transform* transform, float scale) {
    return Engine::Tweens::To([transform]() -> Engine::Vector3 { return transform->localScale(); },
                              [transform](Engine::Vector3 v) { transform->SetLocalScale(v); },
                              Engine::Vector3(scale, scale, scale), kOpenTime)
        .SetTarget(Engine::Ref<Engine::Object>(transform))
        .SetEase(Engine::Ease::OutSine);
}

// An empty action is allowed and does nothing; calling an empty std::function would throw.
// Exceptions end here, so the caller goes on to its next step.
void RunLogged(const std::function<void()>& action, const char* what) {
    if (!action) {
        return;
    }
    try {
        action();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("PopupManager: ") + what + " failed: " + e.what());
    } catch (...) {
        Engine::Debug::LogError(std::string("PopupManager: ") + what + " failed.");
    }
}

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// references could dangle after the wait. The action runs even when the manager is gone; the queue
// belongs to the manager and is skipped then.
Engine::Task<> DelayThen(Engine::Ref<PopupManager> manager, std::function<void()> action,
                         std::function<void()> serveQueue, float delay) {
    co_await Engine::Delay(static_cast<int>(delay * 1000.0f), Engine::DelayType::Realtime);
    // The action comes before the queue, so a popup it opens gets the free window ahead of the
    // waiting ones.
    RunLogged(action, "a popup action");
    if (manager) {
        serveQueue();
    }
}

} // namespace

void PopupManager::Console(const std::string& text, const PopupCustomInfo& /*customInfo*/) {
    Engine::Debug::Log("Popup : " + text);
}

void PopupManager::Request(const std::string& text, PopupType type, std::vector<int> durations,
                           std::vector<Action> actions, const PopupCustomInfo& customInfo, bool log) {
    // Logged before the manager is looked up, so the message reaches the log even when there is no
    // manager to show it. In that case the request is dropped and its actions do not run.
    if (log) {
        Console(text, customInfo);
    }
    PopupManager* manager = Instance();
    if (manager == nullptr) {
        return;
    }
    // Stays true until the closing fade has ended. The queued call holds copies, since the text
    // and title info are references into the caller.
    if (manager->_isPopping) {
        // Repeats the same call later (without its log line); if a popup is open by then, it queues again.
        manager->_waitQueue.push_back([text, type, durations, actions, customInfo] {
            Request(text, type, durations, actions, customInfo, false);
        });
        return;
    }
    manager->ChangeUI(text, type, customInfo);
    std::vector<PopupButton*> buttons;
    if (type == PopupType::Single) {
        buttons = {manager->singleB.get()};
    } else {
        // Left before right, the same order as in durations and actions, which are matched by
        // index.
        buttons = {manager->doubleBL.get(), manager->doubleBR.get()};
    }
    manager->PopUp(durations, buttons, std::move(actions));
}

void PopupManager::PopupSingleStatic(const std::string& text, Action action, PopupCustomInfo customInfo) {
    // A duration of 0 leaves the button free, as PopUp starts a count-down for values above zero.
    Request(text, PopupType::Single, {0}, {std::move(action)}, customInfo, true);
}

void PopupManager::PopupDoubleStatic(const std::string& text, Action actionL, Action actionR,
                                     PopupCustomInfo customInfo) {
    Request(text, PopupType::Double, {0, 0}, {std::move(actionL), std::move(actionR)}, customInfo, true);
}

void PopupManager::PopupSingleDynamic(const std::string& text, int duration, Action action,
                                      PopupCustomInfo customInfo) {
    Request(text, PopupType::Single, {duration}, {std::move(action)}, customInfo, true);
}

void PopupManager::PopupDoubleDynamic(const std::string& text, std::pair<int, int> duration, Action actionL,
                                      Action actionR, PopupCustomInfo customInfo) {
    Request(text, PopupType::Double, {duration.first, duration.second}, {std::move(actionL), std::move(actionR)},
            customInfo, true);
}

void PopupManager::OnAwake() {
    // A second manager must not bind the buttons, or one click would be handled twice.
    if (Instance() != this) {
        return;
    }
    const auto bind = [this](const Engine::Ref<PopupButton>& button, size_t index, size_t needed) {
        if (button && button->Button() != nullptr) {
            Engine::Ref<PopupManager> self(this);
            // Bound once for all popups; which action runs is looked up at the click. index is the
            // place in _actions and needed the number of actions that kind of popup has, so
            // doubleBR uses index 1 of 2.
            button->Button()->onClick().AddListener([self, index, needed] {
                if (self) {
                    self->OnButton(index, needed);
                }
            });
        }
    };
    bind(singleB, 0, 1);
    bind(doubleBL, 0, 2);
    bind(doubleBR, 1, 2);
}

void PopupManager::ChangeUI(const std::string& text, PopupType popupType, const PopupCustomInfo& customInfo) {
    if (body) {
        body->SetText(text);
        // Comes after SetText, because the fit measures the new text.
        FitBody();
    }
    if (singleT) {
        singleT->gameObject()->SetActive(popupType == PopupType::Single);
    }
    if (doubleT) {
        doubleT->gameObject()->SetActive(popupType == PopupType::Double);
    }
    std::string shown;
    // IsWarning matters just here; a custom title takes precedence over it.
    if (!customInfo.UsingCustomTitle) {
        shown = LanguageManager::Translate(customInfo.IsWarning ? "basic.warning" : "basic.tips");
    } else {
        shown =
            customInfo.UsingMultiLanguage ? LanguageManager::Translate(customInfo.CustomTitle) : customInfo.CustomTitle;
    }
    if (title) {
        title->SetText(shown);
    }
}

void PopupManager::FitBody() {
    // The body grows with its text, and the scroll content with it, so a long message scrolls.
    Engine::RectTransform* rect = body->rectTransform();
    Engine::RectTransform* content = scrollRect ? scrollRect->content() : nullptr;
    if (content == nullptr) {
        return;
    }
    // A negative height means not measured yet. The sizes as built have to be taken on the first
    // call, before the lines below change them, or a long message would become the new minimum.
    if (_bodyHeight < 0.0f) {
        _bodyHeight = rect->sizeDelta().y;
        _contentInset = content->sizeDelta().y - _bodyHeight;
    }
    // With a body built 300 high in a content of 340, the inset is 40. Text that needs 500 gives
    // 500 and 540, and a later short one goes back to 300 and 340.
    const float height = std::max(_bodyHeight, body->preferredHeight());
    rect->SetSizeDelta({rect->sizeDelta().x, height});
    content->SetSizeDelta({content->sizeDelta().x, height + _contentInset});
}

void PopupManager::PopUp(const std::vector<int>& durations, const std::vector<PopupButton*>& buttonsToPop,
                         std::vector<Action> actions) {
    _isPopping = true;
    // Stops the count-downs of the previous popup, which run on after it closes and would write
    // into the captions of this one.
    StopAllRoutines();
    Engine::GameObject* popup = targetGroup->gameObject();
    popup->SetActive(false);
    targetGroup->SetAlpha(0.0f);
    popup->transform()->SetLocalScale(Engine::Vector3(kClosedScale, kClosedScale, kClosedScale));
    if (scrollRect && scrollRect->content() != nullptr) {
        // The content hangs from the viewport's top, so y 0 of its anchored position is the top.
        Engine::RectTransform* content = scrollRect->content();
        content->SetAnchoredPosition({content->anchoredPosition().x, 0.0f});
        scrollRect->StopMovement();
    }
    _actions = std::move(actions);
    for (size_t i = 0; i < buttonsToPop.size(); ++i) {
        PopupButton* button = buttonsToPop[i];
        if (button == nullptr) {
            continue;
        }
        // A stopped count-down leaves its last caption and a locked button behind, so both are
        // reset before a new lock may start.
        button->Text()->SetText(button->TextStr());
        button->Button()->SetInteractable(true);
        if (i < durations.size() && durations[i] > 0) {
            StartRoutine(CountDown(Engine::Ref<PopupButton>(button), durations[i]));
        }
    }
    popup->SetActive(true);
    Utils::TweenHelper::DoFade(targetGroup.get(), 1.0f, kOpenTime).SetEase(Engine::Ease::OutSine);
    ScaleTo(popup->transform(), 1.0f);
}

void PopupManager::OnButton(size_t index, size_t needed) {
    if (_actions && _actions->size() >= needed) {
        // The action is passed as a copy, because PopDown clears _actions right after. A second
        // click during the fade finds no actions, so none runs twice.
        ActionDelay((*_actions)[index], kActionDelay);
    }
    PopDown();
}

void PopupManager::PopDown() {
    _actions.reset();
    Engine::GameObject* popup = targetGroup->gameObject();
    ScaleTo(popup->transform(), kClosedScale);
    Engine::Ref<PopupManager> self(this);
    // The window stays active and counts as popping until the fade is done, so a request made in
    // between is queued.
    Utils::TweenHelper::DoFade(targetGroup.get(), 0.0f, kOpenTime).SetEase(Engine::Ease::OutSine).OnComplete([self] {
        if (self) {
            self->targetGroup->gameObject()->SetActive(false);
            self->_isPopping = false;
        }
    });
}

void PopupManager::ActionDelay(Action action, float delay) {
    Engine::Ref<PopupManager> self(this);
    DelayThen(
        self, std::move(action),
        [self] {
            // self is not tested here because DelayThen has just done so. One entry is served per
            // answer; the rest wait for the next one.
            if (!self->_waitQueue.empty()) {
                std::function<void()> next = std::move(self->_waitQueue.front());
                // Removed before it runs, as the call may push a new entry to the same queue.
                self->_waitQueue.pop_front();
                RunLogged(next, "a waiting popup");
            }
        },
        delay)
        .Forget();
}

} // namespace ORVANE::GameUI::Global::Popup
