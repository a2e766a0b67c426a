/*
 * Loads a scene with one ShaderWarmup whose shader list and variant collection both hold
 * UI/Default, then checks the two log lines and the state of the collection. No Step is called, so
 * the warm-up must be finished by the time LoadScene returns.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderVariantCollection.h"
#include "engine/resources/Resources.h"
#include "engine/testing/EngineFixture.h"
#include "services/utils/tools/ShaderWarmup.h"

using Engine::GameObject;
using ORVANE::Utils::Tools::ShaderWarmup;

namespace {

class ShaderWarmupTest : public Engine::Testing::EngineFixture {};

} // namespace

TEST_F(ShaderWarmupTest, LogsItsStartAndItsTime) {
    Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
    LoadScene("Warmup", [] {
        auto* warmup = GameObject::Create("warmup")->AddComponent<ShaderWarmup>();
        warmup->shaders.push_back(Engine::Shader::Find("UI/Default"));
        warmup->fromCollection = true;
        warmup->collection = std::make_shared<Engine::ShaderVariantCollection>();
        warmup->collection->Add(Engine::Shader::Find("UI/Default"));
    });
    auto messages = log.Messages(Engine::LogType::Log);
    // A wrong count stops the test here, since the lines below index both messages.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Warming-up Shaders...");
    // Only the two ends are compared, because the time between them varies from run to run.
    EXPECT_TRUE(messages[1].starts_with("Warmed-up Shaders in ")) << messages[1];
    EXPECT_TRUE(messages[1].ends_with("ms.")) << messages[1];
    EXPECT_TRUE(GameObject::Find("warmup")->GetComponent<ShaderWarmup>()->collection->isWarmedUp());
}
