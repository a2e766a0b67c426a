#pragma once

#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventInterfaces.h"

namespace Engine::UI {

// Delivers UI events to the handlers of an object. A handler is an active and enabled behaviour implementing the
// handler interface; what it throws is logged and the delivery goes on.
class ExecuteEvents {
public:
    template <class Handler> static bool IsValid(Handler* handler) {
        auto* behaviour = dynamic_cast<Behaviour*>(handler);
        return behaviour != nullptr && behaviour->IsAlive() && behaviour->isActiveAndEnabled();
    }

    template <class Handler> static bool CanHandle(const GameObject* target) {
        if (target == nullptr) {
            return false;
        }
        for (Handler* handler : target->GetComponents<Handler>()) {
            if (IsValid(handler)) {
                return true;
            }
        }
        return false;
    }

    // Calls `call(handler)` for every handler of the target; true when there was one.
    template <class Handler, class Call> static bool Execute(GameObject* target, Call&& call) {
        if (target == nullptr || !target->IsAlive()) {
            return false;
        }
        bool handled = false;
        for (Handler* handler : target->GetComponents<Handler>()) {
            if (!IsValid(handler)) {
                continue;
            }
            handled = true;
            try {
                call(*handler);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
        return handled;
    }

    // The object itself or the nearest one above it with a handler; nullptr when none.
    template <class Handler> static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root != nullptr ? root->transform() : nullptr; t != nullptr; t = t->parent()) {
            if (CanHandle<Handler>(t->gameObject())) {
                return t->gameObject();
            }
        }
        return nullptr;
    }

    // Delivers to the nearest object with a handler, starting at root; returns that object.
    template <class Handler, class Call> static GameObject* ExecuteHierarchy(GameObject* root, Call&& call) {
        GameObject* target = GetEventHandler<Handler>(root);
        if (target != nullptr) {
            Execute<Handler>(target, call);
        }
        return target;
    }
};

} // namespace Engine::UI
