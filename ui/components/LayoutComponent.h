#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ORVANE::GameUI::Global::Components {

// The base of the layout components: each recomputes its target when it starts and again every frame, so a change of
// the screen's size or orientation shows on the next frame.
class LayoutComponent : public Engine::Behaviour {
public:
    virtual void Match() = 0;

protected:
    // Exact comparisons (the vectors' own == is approximate): a target is written only when its value changes, so an
    // idle layout marks nothing for a rebuild.
    static bool Same(const Engine::Vector2& a, const Engine::Vector2& b) { return a.x == b.x && a.y == b.y; }
    static bool Same(const Engine::Vector3& a, const Engine::Vector3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    void Start() override { Match(); }
    void Update() override { Match(); }
};

} // namespace ORVANE::GameUI::Global::Components
