/*
 * Checks the pool behind temporary render textures: a released one is handed out again only for
 * the same size, depth and format, and is dropped after lying unused for some frames. A temporary
 * counts as taken until ReleaseTemporary, whether or not the caller keeps the pointer. Textures
 * made directly stay outside the pool.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;

namespace {

class RenderTextureTest : public Testing::EngineFixture {};

} // namespace

TEST_F(RenderTextureTest, TemporariesAreReusedBySizeDepthAndFormat) {
    auto a = RenderTexture::GetTemporary(64, 32);
    auto b = RenderTexture::GetTemporary(64, 32);
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 32), a);
    auto hdr = RenderTexture::GetTemporary(64, 32, 0, RenderTextureFormat::ARGBFloat);
    auto deep = RenderTexture::GetTemporary(64, 32, 24);
    EXPECT_NE(hdr, a);
    EXPECT_NE(deep, a);
    EXPECT_EQ(hdr->format(), RenderTextureFormat::ARGBFloat);
    EXPECT_EQ(RenderTexture::temporaryCount(), 4);

    // A reused temporary comes back with the default sampling.
    RenderTexture::ReleaseTemporary(b);
    b->SetFilterMode(FilterMode::Point);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 32)->filterMode(), FilterMode::Bilinear);
}

TEST_F(RenderTextureTest, UnusedTemporariesAreFreedAfterAWhile) {
    auto kept = RenderTexture::GetTemporary(16, 16);
    auto dropped = RenderTexture::GetTemporary(8, 8);
    RenderTexture::ReleaseTemporary(dropped);
    Step(20);
    RenderTexture::CollectUnusedTemporaries();
    EXPECT_EQ(RenderTexture::temporaryCount(), 1);
    // The test still holds the old object, so a new one cannot land at the same address and
    // compare equal by chance.
    EXPECT_NE(RenderTexture::GetTemporary(8, 8), dropped);
}

TEST_F(RenderTextureTest, ReleasingWhatIsNotATemporaryWarns) {
    auto own = std::make_shared<RenderTexture>(4, 4);
    own->SetName("Own");
    RenderTexture::ReleaseTemporary(own);
    EXPECT_TRUE(log.Contains("RenderTexture.ReleaseTemporary: Own is not a temporary render texture"));
    EXPECT_THROW(RenderTexture(0, 4), ArgumentException);
    // The size is valid here; the depth of 8 is what is refused.
    EXPECT_THROW(RenderTexture(4, 4, 8), ArgumentException);
    EXPECT_TRUE(own->Create());
    EXPECT_TRUE(own->IsCreated());
    own->Release();
    EXPECT_FALSE(own->IsCreated());
}
