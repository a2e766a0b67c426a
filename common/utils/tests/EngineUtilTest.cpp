#include <gtest/gtest.h>

#include <memory>

#include "common/utils/EngineUtil.h"
#include "engine/core/Object.h"

using Tolvex::Common::Utils::EngineUtil;

TEST(EngineUtilTest, AssignmentChecksLookAtTheReferenceOnly) {
    EXPECT_TRUE(EngineUtil::IsUnassigned(static_cast<const Engine::Object*>(nullptr)));
    EXPECT_TRUE(EngineUtil::IsUnassigned(Engine::Ref<Engine::Object>()));
    EXPECT_TRUE(EngineUtil::IsUnassigned(std::shared_ptr<Engine::Object>()));

    auto asset = std::make_shared<Engine::Object>("clip");
    Engine::Ref<Engine::Object> ref(asset);
    EXPECT_TRUE(EngineUtil::IsAssigned(asset.get()));
    EXPECT_TRUE(EngineUtil::IsAssigned(ref));
    EXPECT_TRUE(EngineUtil::IsAssigned(asset));

    Engine::Destroy(asset.get());
    EXPECT_FALSE(ref);
    EXPECT_TRUE(EngineUtil::IsAssigned(ref)); // destroyed but still referenced
    EXPECT_FALSE(EngineUtil::IsUnassigned(ref));
    EXPECT_TRUE(EngineUtil::IsAssigned(asset));
}
