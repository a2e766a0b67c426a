/*
 * Checks which renderers enter a camera's draw list and in what order they are drawn. The fixture
 * supplies one camera at z = -10 and an opaque and a transparent material. Tests add named objects
 * and compare the names that Order() returns after collecting and sorting. The last test looks at
 * the collected items directly, before any sort.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;

namespace {

class DrawListTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(Vector3(0, 0, -10));
        camera = go->AddComponent<Camera>();
        opaque = Material::Create(Shader::Find("Orvane/Unlit"));
        transparent = Material::Create(Shader::Find("Orvane/UnlitTransparent"));
    }

    // A null material is accepted, which lets a test make a renderer with nothing to draw with.
    MeshRenderer* Quad(const std::string& name, Vector3 position, const std::shared_ptr<Material>& material) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    // Names stand in for the items, so a renderer with several materials would appear several
    // times.
    std::vector<std::string> Order() {
        std::vector<DrawItem> items = DrawList::Collect(*camera);
        DrawList::Sort(items);
        std::vector<std::string> names;
        for (const DrawItem& item : items) {
            names.push_back(item.renderer->name());
        }
        return names;
    }

    Camera* camera = nullptr;
    std::shared_ptr<Material> opaque;
    std::shared_ptr<Material> transparent;
};

} // namespace

TEST_F(DrawListTest, OpaqueFirstThenTransparentByQueueThenBackToFront) {
    Quad("near glass", Vector3(0, 0, 1), transparent);
    Quad("wall", Vector3(0, 0, 5), opaque);
    Quad("far glass", Vector3(0, 0, 8), transparent);
    Quad("floor", Vector3(0, 0, 2), opaque);
    Quad("side glass", Vector3(3, 0, 1), transparent); // farther than "near glass" from the camera's position
    auto overlay = Material::Copy(*transparent);
    overlay->SetRenderQueue(RenderQueue::Transparent + 1);
    Quad("overlay", Vector3(0, 0, 20), overlay);
    auto background = Material::Copy(*opaque);
    background->SetRenderQueue(RenderQueue::Background);
    Quad("sky", Vector3(0, 0, 50), background);

    // Queues decide first: "sky" leads and "overlay" ends although both are far away. The wall
    // precedes the floor, as they were created, though it is farther. Among the glass the farthest
    // comes first: 18 units, then sqrt(9 + 121) = 11.4 for "side glass", then 11 for "near glass".
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"sky", "wall", "floor", "far glass", "side glass", "near glass", "overlay"}));
}

TEST_F(DrawListTest, SortingOrderComesBeforeDistanceWithinAQueue) {
    MeshRenderer* front = Quad("front", Vector3(0, 0, 0), transparent);
    Quad("back", Vector3(0, 0, 5), transparent);
    // Distance alone would put "back" first, 15 units against 10, so "front" can lead only through
    // its lower sorting order.
    front->SetSortingOrder(-1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"front", "back"}));
}

TEST_F(DrawListTest, OnlyActiveEnabledRenderersOnCulledLayersWithSomethingToDraw) {
    Quad("shown", Vector3::zero(), opaque);
    Quad("disabled", Vector3::zero(), opaque)->SetEnabled(false);
    Quad("inactive", Vector3::zero(), opaque)->gameObject()->SetActive(false);
    Quad("ui layer", Vector3::zero(), opaque)->gameObject()->SetLayer(5);
    // A MeshRenderer without a MeshFilter has no geometry and must be left out.
    GameObject::Create("no mesh")->AddComponent<MeshRenderer>()->SetSharedMaterial(opaque);
    Quad("no material", Vector3::zero(), nullptr);
    // Sprites and lines without a material draw with the default one; a sprite without a picture draws nothing.
    GameObject::Create("line")->AddComponent<LineRenderer>();
    GameObject::Create("empty sprite")->AddComponent<SpriteRenderer>();

    // The mask has one bit per layer. Clearing bit 5 hides "ui layer", and the second mask, bit 5
    // alone, hides everything on the other layers.
    camera->SetCullingMask(~(1 << 5));
    EXPECT_EQ(Order(), (std::vector<std::string>{"shown", "line"}));
    camera->SetCullingMask(1 << 5);
    EXPECT_EQ(Order(), (std::vector<std::string>{"ui layer"}));
}

TEST_F(DrawListTest, EachMaterialOfARendererIsOneItem) {
    MeshRenderer* both = Quad("both", Vector3::zero(), opaque);
    both->SetSharedMaterials({opaque, transparent});
    std::vector<DrawItem> items = DrawList::Collect(*camera);
    ASSERT_EQ(items.size(), 2u);
    // Collect keeps the order of the material slots, and the item takes its queue from its own
    // material.
    EXPECT_EQ(items[0].material, opaque.get());
    EXPECT_EQ(items[1].material, transparent.get());
    EXPECT_EQ(items[1].queue, RenderQueue::Transparent);
}
