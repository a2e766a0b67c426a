#pragma once

#include <optional>

#include "engine/ui/Text.h"

namespace ORVANE::GameUI::Global::Components {

// A text that does its own best fit: with best fit on it tries every size from the maximum down to the minimum and
// keeps the first at which the whole string shows, then builds its mesh at that size. FontSizeReal tells the size
// chosen (what text widths are measured at), VisibleLines the lines the last mesh shows.
class TextBestFit : public Engine::UI::Text {
public:
    // The size of the last fit, fitting first when none has run; 0 when best fit is off and never ran.
    int FontSizeReal();
    int VisibleLines() const { return _visibleLines; }
    void SetVisibleLines(int lines) { _visibleLines = lines; }

protected:
    void OnPopulateMesh(Engine::UI::VertexHelper& vh) override;

private:
    // Fills the cached generator for the rectangle's size: searches the size with best fit on.
    void _UseFitSettings();

    int _visibleLines = 0;
    std::optional<int> _fontSizeReal;
    Engine::UI::UIVertex _tmpVerts[4];
};

} // namespace ORVANE::GameUI::Global::Components
