// Instantiate places the built tree in the hierarchy, so it is defined on the scene side (engine/core/Template.h
// declares it).
#include "engine/core/Template.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Lifecycle.h"
#include "engine/scene/Transform.h"

namespace Engine {

GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        throw ArgumentException("The Object you want to instantiate is null.");
    }
    ActivationBatch batch;
    if (!worldPositionStays || parent == nullptr) {
        return original.Build(parent);
    }
    GameObject* root = original.Build(nullptr);
    if (root != nullptr) {
        root->transform()->SetParent(parent, true);
    }
    return root;
}

} // namespace Engine
