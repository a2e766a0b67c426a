#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

// Settings for a whole subtree of UI objects: alpha multiplies the opacity of every graphic below, interactable false
// makes every selectable below ignore input, blocksRaycasts false lets pointers pass through every graphic below.
// A group with ignoreParentGroups does not take on the settings of the groups above it. A disabled group has no
// effect.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // Whether the groups on this object and above let its selectables take input / its graphics take pointers.
    static bool AllowsInteraction(const GameObject* object);
    static bool AllowsRaycasts(const GameObject* object);
    // The product of the alphas of the groups on this object and above.
    static float InheritedAlpha(const GameObject* object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace Engine::UI
