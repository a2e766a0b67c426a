/*
 * Forwards tag, name and transform calls to the owning game object, so _gameObject must be set
 * before any of them runs. A destroy request with no delay marks the component pending at once,
 * and DestroyObject has the game object remove it.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace Engine {

Transform* Component::transform() const {
    return _gameObject->transform();
}

const std::string& Component::tag() const {
    return _gameObject->tag();
}

bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->CompareTag(tag);
}

void Component::SetName(std::string name) {
    _gameObject->SetName(std::move(name));
}

bool Component::OnDestroyRequested(float delaySeconds) {
    if (delaySeconds <= 0) {
        _destroyPending = true;
    }
    return true;
}

void Component::DestroyObject() {
    _gameObject->RemoveComponent(this);
}

} // namespace Engine
