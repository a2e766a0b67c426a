/*
 * Reads both balances from the global numerical system and writes them into whichever texts are
 * set.
 */
#include "ui/components/CurrencyBar.h"

#include "engine/core/Format.h"
#include "engine/ui/Text.h"
#include "services/global/GlobalNumericalSystem.h"

namespace ORVANE::GameUI::Global::Components {

void CurrencyBar::Awake() {
    RefreshValues();
}

void CurrencyBar::RefreshValues() {
    using ORVANE::Global::GlobalNumericalSystem;
    const int prism = GlobalNumericalSystem::CurrentPrism();
    const int fluidium = GlobalNumericalSystem::CurrentFluidium();
    if (prismText) {
        prismText->SetText(Engine::Format("{0}", prism));
        // White is written as well as the tint, so the tint goes once the balance falls below the
        // limit.
        prismText->SetColor(prism >= GlobalNumericalSystem::PrismLimit() ? kPrismFullColor : Engine::Color::white());
    }
    if (fluidiumText) {
        fluidiumText->SetText(Engine::Format("{0}", fluidium));
    }
}

} // namespace ORVANE::GameUI::Global::Components
