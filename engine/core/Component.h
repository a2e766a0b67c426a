#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;

// A part of a game object: its Transform, a renderer, a behaviour. Made only by GameObject::AddComponent and owned
// by its game object; destroyed with it or by Destroy(component) at the end of the frame.
class Component : public Object {
public:
    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    // Renames the game object (and so every component on it).
    void SetName(std::string name) override;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

protected:
    Component() = default;
    bool OnDestroyRequested(float delaySeconds) override;
    void DestroyObject() override;

private:
    friend class GameObject;
    friend class Lifecycle;

    GameObject* _gameObject = nullptr;
    bool _destroyPending = false;
    // Creation order across all components, the tie-break after execution order.
    unsigned long long _sequence = 0;
};

} // namespace Engine

// The template members above need the complete GameObject.
#include "engine/core/GameObject.h"
