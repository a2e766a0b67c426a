/*
 * Checks where a material value comes from and who is affected when it changes. A read gives the
 * value set on the material, or else the default declared by its shader. Renderers can share one
 * material, and there are two ways to vary one of them: a property block kept on the renderer, or
 * a private instance made by material(). The tests change one side and then read the other to show
 * that nothing leaks across.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Texture2D.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;

namespace {

class MaterialTest : public Testing::EngineFixture {
protected:
    // The base fixture is constructed before this member, so the lookup runs after the fixture's
    // constructor, and afresh for each test.
    std::shared_ptr<Shader> shader = Shader::Find("Orvane/Unlit");
};

} // namespace

TEST_F(MaterialTest, UnsetPropertiesReadAsTheShadersDefaults) {
    auto material = Material::Create(shader);
    EXPECT_EQ(material->name(), "Orvane/Unlit");
    EXPECT_EQ(material->color(), Color::white());
    EXPECT_FLOAT_EQ(material->GetFloat("_Clip"), 1.0f);
    EXPECT_EQ(material->GetInt("_FrameIndex"), 0);
    EXPECT_TRUE(material->HasProperty("_Clip"));
    EXPECT_FALSE(material->HasProperty("_Undeclared"));
    // An undeclared name reads as zero instead of throwing, so HasProperty is the way to tell it
    // from a real 0.
    EXPECT_EQ(material->GetFloat("_Undeclared"), 0.0f);
    EXPECT_EQ(material->renderQueue(), RenderQueue::Geometry);
    // A queue set on the material takes the place of the shader's own.
    material->SetRenderQueue(3100);
    EXPECT_EQ(material->renderQueue(), 3100);

    // Ints and floats read as each other.
    material->SetFloat("_FrameIndex", 3.7f);
    // The conversion drops the fraction: 3.7 reads as 3, not 4.
    EXPECT_EQ(material->GetInt("_FrameIndex"), 3);
    material->SetInt("_Clip", 2);
    EXPECT_FLOAT_EQ(material->GetFloat("_Clip"), 2.0f);
    EXPECT_THROW(Material::Create(nullptr), ArgumentNullException);
}

TEST_F(MaterialTest, CopiesAreIndependent) {
    auto original = Material::Create(shader);
    original->SetColor(Color::red());
    auto copy = Material::Copy(*original);
    copy->SetColor(Color::blue());
    EXPECT_EQ(original->color(), Color::red());
    EXPECT_EQ(copy->color(), Color::blue());
    EXPECT_EQ(copy->shader(), original->shader());
}

TEST_F(MaterialTest, TexturesMustBeTextures) {
    auto material = Material::Create(shader);
    auto texture = std::make_shared<Texture2D>(4, 4);
    material->SetMainTexture(texture);
    EXPECT_EQ(material->mainTexture(), texture);
    auto target = std::make_shared<RenderTexture>(8, 8);
    // A render texture is accepted in the same slot as a Texture2D and replaces the one set
    // before.
    material->SetTexture("_MainTex", target);
    EXPECT_EQ(material->GetTexture("_MainTex"), target);
    // The parameter type lets a material through at compile time, so the kind of object is checked
    // at run time, here and in the property block alike.
    EXPECT_THROW(material->SetTexture("_MainTex", std::make_shared<Material>(shader)), ArgumentException);
    MaterialPropertyBlock block;
    EXPECT_THROW(block.SetTexture("_MainTex", std::make_shared<Material>(shader)), ArgumentException);
}

TEST_F(MaterialTest, PropertyBlocksAndInstancesLeaveTheSharedMaterialAlone) {
    auto shared = Material::Create(shader);
    shared->SetColor(Color::gray());
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    MaterialPropertyBlock block;
    // Reading from a renderer that has no block gives an empty one, not an error.
    a->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetColor("_Color", Color::green());
    block.SetFloat("_Clip", 0.25f);
    block.SetInt("_FrameIndex", 7);
    a->SetPropertyBlock(block);
    EXPECT_EQ(shared->color(), Color::gray());
    EXPECT_TRUE(a->HasPropertyBlock());
    EXPECT_FALSE(b->HasPropertyBlock());
    // Reading into a fresh block proves that the values come from the renderer and not from the
    // block used to set them.
    MaterialPropertyBlock readBack;
    a->GetPropertyBlock(readBack);
    EXPECT_EQ(readBack.GetColor("_Color"), Color::green());
    EXPECT_FLOAT_EQ(readBack.GetFloat("_Clip"), 0.25f);
    EXPECT_EQ(readBack.GetInt("_FrameIndex"), 7);

    // material() makes the renderer its own copy, once.
    auto own = b->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Orvane/Unlit (Instance)");
    EXPECT_EQ(b->material(), own);
    own->SetColor(Color::red());
    EXPECT_EQ(shared->color(), Color::gray());
    EXPECT_EQ(a->sharedMaterial(), shared);
    // The instance has replaced the shared material on b, so sharedMaterial() returns it too; a
    // still holds the original.
    EXPECT_EQ(b->sharedMaterial(), own);
}
