#pragma once

#include "gameplay/controls/StoryboardBaseControl.h"

namespace ORVANE::Gameplay::Controls {

// A storyboard object showing text; its events are evaluated as any object's.
class StoryboardTextControl : public StoryboardBaseControl {};

} // namespace ORVANE::Gameplay::Controls
