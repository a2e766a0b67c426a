#pragma once

#include "ui/components/LayoutComponent.h"

namespace ORVANE::GameUI::Global::Components {

// Scales a background up on screens wider than 16:9 so that it keeps covering them; narrower screens keep `factor`.
class AutoBackGround : public LayoutComponent {
public:
    // The scale at the reference aspect.
    float factor = 1.0f;

    void Match() override;
};

} // namespace ORVANE::GameUI::Global::Components
