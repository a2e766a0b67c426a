#pragma once

#include "gameplay/views/NoteView.h"

namespace Engine {
class LineRenderer;
}

namespace ORVANE::Gameplay::Views {

// The view of a double-flick note: the materials of the pair's second note and the link line the first note draws.
class DFlickNoteView : public NoteView {
public:
    std::shared_ptr<Engine::Material> otherNormalMat;
    std::shared_ptr<Engine::Material> otherHighlightMat;
    Engine::Ref<Engine::LineRenderer> dFlickLine;

    const std::shared_ptr<Engine::Material>& OtherNormalMat() const { return otherNormalMat; }
    const std::shared_ptr<Engine::Material>& OtherHighLightMat() const { return otherHighlightMat; }
    Engine::LineRenderer* DFlickLine() const { return dFlickLine.get(); }
};

} // namespace ORVANE::Gameplay::Views
