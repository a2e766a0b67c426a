#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/ShaderValue.h"

namespace Engine {

class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;
class Renderer;

// One renderer's draw with one of its materials, as a camera sees it this frame.
struct DrawItem {
    const Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    Matrix4x4 objectToWorld;
    const Material* material = nullptr;
    const MaterialPropertyBlock* block = nullptr;
    const ShaderValueSet* rendererValues = nullptr;
    int queue = 0;
    int sortingOrder = 0;
    // How far the renderer's centre is from the camera (squared distance; depth along the view for orthographic
    // cameras). Only compared with other distances.
    float distance = 0.0f;
    // Where it was collected: scene order, then material order.
    size_t order = 0;
};

// What a camera draws in a frame, in drawing order.
class DrawList {
public:
    // The active, enabled renderers of every loaded scene on layers in the camera's culling mask, one item per
    // material (the renderer's default material when it has none), in scene order.
    static std::vector<DrawItem> Collect(Camera& camera);
    // Drawing order: by render queue; opaque queues then by sorting order and scene order; transparent queues
    // (above 2500) by sorting order, then back to front, then scene order.
    static void Sort(std::vector<DrawItem>& items);
};

} // namespace Engine
