/*
 * Checks the camera's projection maths against pixels worked out by hand, and the choice of the
 * main camera. The tests place cameras through MakeCamera, project world points to the screen and,
 * in the perspective case, send them back through points and rays. Expected values assume a 1920
 * by 1080 screen unless a test sets another size or a target texture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Transform.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;

namespace {

class CameraTest : public Testing::EngineFixture {
protected:
    // The default tag makes the camera a candidate for Camera::main(); pass another tag to keep it
    // out.
    Camera* MakeCamera(Vector3 position, const char* tag = "MainCamera") {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag(tag);
        go->transform()->SetPosition(position);
        return go->AddComponent<Camera>();
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where a ray meets the plane z = planeZ.
Vector3 HitZ(const Ray& ray, float planeZ) {
    // Solves origin.z + t * direction.z = planeZ, so the ray must not run parallel to the plane.
    float t = (planeZ - ray.origin().z) / ray.direction().z;
    return ray.GetPoint(t);
}

} // namespace

TEST_F(CameraTest, WorldPointsLandOnTheHandComputedPixelsAndRaysGoBack) {
    Camera* camera = MakeCamera(Vector3(0, 0, -10));
    ASSERT_EQ(camera->fieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 16.0f / 9.0f);
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // At 60 degrees and distance 10 the half height is 10 * tan(30°) = 5.7735 units, so one unit
    // is 540 / 5.7735 = 93.53 pixels. (1, 1, 0) therefore lands at 960 + 93.53 and 540 + 93.53.
    // The third number is the depth in front of the camera.
    const std::vector<Case> cases = {
        {{1, 1, 0}, {1053.53f, 633.53f, 10}},
        {{-2, 0, 0}, {772.94f, 540, 10}},
        {{0, 0, 0}, {960, 540, 10}},
        // Twice as far: half the offset from the centre.
        {{2, 2, 10}, {1053.53f, 633.53f, 20}},
        {{0, -5.7735f, 0}, {960, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y << ", " << c.world.z);
        Vector3 screen = camera->WorldToScreenPoint(c.world);
        ExpectNear(screen, c.screen, 0.01f);
        ExpectNear(camera->ScreenToWorldPoint(screen), c.world, 1e-3f);
        Ray ray = camera->ScreenPointToRay(c.screen);
        // Rays start on the near plane, not at the camera's position.
        EXPECT_NEAR(ray.origin().z, -10 + camera->nearClipPlane(), 1e-4f);
        ExpectNear(HitZ(ray, c.world.z), c.world, 1e-3f);
    }
    Vector3 viewport = camera->WorldToViewportPoint(Vector3(1, 1, 0));
    ExpectNear(viewport, Vector3(1053.53f / 1920, 633.53f / 1080, 10), 1e-5f);
    ExpectNear(camera->ViewportToWorldPoint(viewport), Vector3(1, 1, 0), 1e-3f);
}

TEST_F(CameraTest, TheViewFollowsPositionAndRotationButNotScale) {
    Camera* camera = MakeCamera(Vector3(0, 0, 0));
    // Turned to look along +x: a point ahead on +x is at the centre, one on +z is to the left.
    camera->transform()->SetEulerAngles(Vector3(0, 90, 0));
    // If scale took part in the view, the depth of 10 expected below would change.
    camera->transform()->SetLocalScale(Vector3(3, 3, 3));
    ExpectNear(camera->WorldToScreenPoint(Vector3(10, 0, 0)), Vector3(960, 540, 10), 0.01f);
    EXPECT_LT(camera->WorldToScreenPoint(Vector3(10, 0, 1)).x, 960);
    Ray ray = camera->ScreenPointToRay(Vector3(960, 540, 0));
    ExpectNear(ray.direction(), Vector3(1, 0, 0), 1e-5f);
}

TEST_F(CameraTest, AspectAndPixelsFollowTheScreenOrTheTargetAndTheViewport) {
    Camera* camera = MakeCamera(Vector3(0, 0, -10));
    Screen::SetSize(1440, 1080);
    EXPECT_FLOAT_EQ(camera->aspect(), 4.0f / 3.0f);
    camera->SetRect(Rect(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(camera->pixelWidth(), 720);
    // The right half of a 1440 pixel screen spans 720 to 1440, so its centre is 1080.
    ExpectNear(camera->WorldToScreenPoint(Vector3(0, 0, 0)), Vector3(1080, 540, 10), 0.01f);
    camera->SetTargetTexture(std::make_shared<RenderTexture>(200, 100));
    camera->SetRect(Rect(0, 0, 1, 1));
    // The 200 by 100 target now sets the aspect instead of the screen.
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    camera->SetAspect(1.5f);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.5f);
    // A set aspect holds until the reset, after which the target's 2.0 comes back.
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    camera->SetFieldOfView(200);
    // Out-of-range angles are clamped, 200 to 179 and 0 to a tiny positive angle.
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 179.0f);
    camera->SetFieldOfView(0);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 0.00001f);
}

TEST_F(CameraTest, OrthographicCamerasMapUnitsLinearly) {
    Camera* camera = MakeCamera(Vector3(0, 0, -10));
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    // The size is half the view height, so 10 units fill 1080 pixels, 108 per unit: y = 5 gives
    // 540 + 540 = 1080. Depth is 3 + 10 = 13 and does not affect x or y.
    ExpectNear(camera->WorldToScreenPoint(Vector3(0, 5, 3)), Vector3(960, 1080, 13), 0.01f);
    Ray ray = camera->ScreenPointToRay(Vector3(0, 0, 0));
    // The bottom left corner lies 5 units down and 5 * 16 / 9 = 8.89 units left.
    ExpectNear(ray.origin(), Vector3(-5 * 16.0f / 9.0f, -5, -10 + camera->nearClipPlane()), 1e-3f);
    ExpectNear(ray.direction(), Vector3(0, 0, 1), 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera(Vector3::zero(), "Untagged");
    Camera* first = MakeCamera(Vector3::zero());
    Camera* second = MakeCamera(Vector3::zero());
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCamerasCount(), 3);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Destroy(other->gameObject());
    Step();
    // The other two cameras still exist, but one is disabled and one sits on an inactive object,
    // so neither is counted.
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}
