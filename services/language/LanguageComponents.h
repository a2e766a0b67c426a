#pragma once

#include <string>

#include "common/utils/TypeName.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace ORVANE::Language::Detail {

// What LanguageText and LanguageImage share: one of them per object, and the graphic they fill.

// True for the first live component of its type on its object. A later one logs a warning and removes itself.
template <class T> bool IsFirstOnItsObject(T* component) {
    auto existing = component->gameObject()->template GetComponents<T>();
    if (!existing.empty() && existing.front() == component) {
        return true;
    }
    const std::string type = Tolvex::Common::Utils::TypeShortName(typeid(T));
    Engine::Debug::LogWarning("The object " + component->gameObject()->name() + " already has a " + type +
                              "; the second one is removed.");
    Engine::Destroy(component);
    return false;
}

// The graphic of type G on the component's object, added when there is none.
template <class G, class T> G* RequireGraphic(T* component) {
    G* graphic = component->template GetComponent<G>();
    return graphic != nullptr ? graphic : component->gameObject()->template AddComponent<G>();
}

} // namespace ORVANE::Language::Detail
