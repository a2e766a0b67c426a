/*
 * Checks the meshes that Image and RawImage build for fills, borders, kept aspect and texture
 * rectangles. The tests set properties and call Rebuild themselves instead of waiting for a frame,
 * then inspect the mesh. Image shapes are mostly judged by their total triangle area, so the
 * checks hold however a fill is cut into triangles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UITestScene.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace Engine::UI {
namespace {

using Testing::UITest;

class ImageTest : public UITest {
protected:
    Image* ShowImage(Vector2 size = {200, 100}) {
        Show(UINode::Canvas("Canvas").Add(UINode::Image("Picture", UITheme::RoundedSprite()).Size(size)));
        return Get<Image>("Canvas/Picture");
    }
    // The area the image's triangles cover, in its local units.
    static float Area(const Image& image) {
        const UIMesh& mesh = image.mesh();
        float area = 0.0f;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vector3& a = mesh.vertices[mesh.indices[i]].position;
            const Vector3& b = mesh.vertices[mesh.indices[i + 1]].position;
            const Vector3& c = mesh.vertices[mesh.indices[i + 2]].position;
            // Half the cross product of two edges is the triangle's area: (0, 0), (2, 0), (0, 2)
            // gives 4 / 2 = 2. The absolute value makes the winding irrelevant, and overlapping
            // triangles count twice.
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
        }
        return area;
    }
};

TEST_F(ImageTest, FilledImagesShowTheirFillAmount) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {{Image::FillMethod::Horizontal, 0, 0.3f}, {Image::FillMethod::Horizontal, 1, 0.75f},
                          {Image::FillMethod::Vertical, 0, 0.5f},   {Image::FillMethod::Radial360, 0, 0.25f},
                          {Image::FillMethod::Radial360, 2, 0.6f},  {Image::FillMethod::Radial180, 1, 0.5f},
                          {Image::FillMethod::Radial90, 3, 1.0f}};
    // A square, so that radial fills cover their share of the area.
    Image* image = ShowImage({200, 200});
    image->SetType(Image::Type::Filled);
    for (const Case& c : cases) {
        // Packs method and origin into one number for the failure message: a method of value 1
        // with origin 1 shows as 101.
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        // One image is reused for all cases, so its mesh has to be rebuilt before it is measured.
        // A fill of 0.3 should leave 12000 of the 40000 square units, give or take 400.
        image->Rebuild();
        // Radial90 and Radial180 around a corner / edge do not cover a share proportional to the angle except at
        // the ends and the middle, which the cases use.
        EXPECT_NEAR(Area(*image), 40000.0f * c.amount, 40000.0f * 0.01f);
    }
    // An empty fill gives no vertices at all, not triangles of zero size.
    image->SetFillAmount(0.0f);
    image->Rebuild();
    EXPECT_TRUE(image->mesh().vertices.empty());
}

TEST_F(ImageTest, HorizontalFillFromTheRightKeepsTheRightEdge) {
    Image* image = ShowImage();
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillOrigin(static_cast<int>(Image::OriginHorizontal::Right));
    image->SetFillAmount(0.25f);
    image->Rebuild();
    float minX = 1e9f, maxX = -1e9f;
    for (const UIVertex& v : image->mesh().vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // The picture is 200 wide and centred, so x runs from -100 to 100. A quarter of it is 50
    // units, which from the right covers 50 to 100.
    EXPECT_FLOAT_EQ(maxX, 100.0f);
    EXPECT_FLOAT_EQ(minX, 50.0f);
}

TEST_F(ImageTest, SlicedKeepsItsBorderAndCoversTheRectangle) {
    Image* image = ShowImage({400, 100});
    image->SetType(Image::Type::Sliced);
    image->SetBorder({16, 16, 16, 16});
    image->Rebuild();
    // The border cuts the image into 3 x 3 cells that share no vertices, 36 in all. The area check
    // then shows that the cells leave no gap and do not overlap.
    EXPECT_EQ(image->mesh().vertices.size(), 9u * 4u);
    EXPECT_NEAR(Area(*image), 40000.0f, 0.5f);
    image->SetFillCenter(false);
    image->Rebuild();
    // Without the middle cell 32 vertices are left.
    EXPECT_EQ(image->mesh().vertices.size(), 8u * 4u);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInside) {
    Image* image = ShowImage({400, 100});
    image->SetPreserveAspect(true);
    image->Rebuild();
    // The sprite is square and the height of 100 is the tighter limit, so it shrinks to 100 x 100
    // within the 400 x 100 rectangle.
    EXPECT_NEAR(Area(*image), 100.0f * 100.0f, 0.5f);
}

TEST_F(ImageTest, RawImagesShowTheirUvRectAndTakeTheTexturesSize) {
    Show(UINode::Canvas("Canvas").Add(UINode::RawImage("Video", std::make_shared<Texture2D>(64, 32))));
    auto* raw = Get<RawImage>("Canvas/Video");
    raw->SetUvRect(Rect(0.25f, 0.5f, 0.5f, 0.5f));
    raw->SetNativeSize();
    // The native size counts only the part shown: half of 64 by half of 32.
    EXPECT_EQ(raw->rectTransform()->sizeDelta(), Vector2(32, 16));
    raw->Rebuild();
    ASSERT_EQ(raw->mesh().vertices.size(), 4u);
    // Vertex 0 takes the lower corner of the UV rectangle and vertex 2 the opposite one, (0.25 +
    // 0.5, 0.5 + 0.5).
    EXPECT_EQ(raw->mesh().vertices[0].uv0, Vector4(0.25f, 0.5f, 0, 0));
    EXPECT_EQ(raw->mesh().vertices[2].uv0, Vector4(0.75f, 1.0f, 0, 0));
    raw->SetTexture(std::make_shared<RenderTexture>(100, 50));
    raw->SetNativeSize();
    // The UV rectangle stays when the texture changes, so a 100 x 50 render texture is halved as
    // well.
    EXPECT_EQ(raw->rectTransform()->sizeDelta(), Vector2(50, 25));
}

} // namespace
} // namespace Engine::UI
