#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine::UI {

// One vertex of a UI mesh: position in the graphic's local space, normal, tangent, colour and four texture
// coordinates of four components each (effects such as outlines pass extra data to their shaders in uv1 to uv3).
struct UIVertex {
    Vector3 position;
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0;
    Vector4 uv1;
    Vector4 uv2;
    Vector4 uv3;

    static UIVertex simpleVert() { return {}; }
};

} // namespace Engine::UI
