#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace Engine::UI {
class Text;
}

namespace ORVANE::GameUI::Global::Components {

// Shows the balances of the two currencies; a full Prism purse is tinted. Filled at creation; the screen that
// changes a balance refreshes it.
class CurrencyBar : public Engine::Behaviour {
public:
    static constexpr Engine::Color kPrismFullColor{0.48f, 1.0f, 0.92f, 1.0f};

    Engine::Ref<Engine::UI::Text> prismText;
    Engine::Ref<Engine::UI::Text> fluidiumText;

    void RefreshValues();

protected:
    void Awake() override;
};

} // namespace ORVANE::GameUI::Global::Components
