/*
 * Checks the mesh that a line renderer builds for a given camera. Each point of the line becomes
 * two vertices, 2i and 2i + 1, set half the local width to either side, and PrepareDraw rebuilds
 * them from the current points, widths, colours and camera position. The fixture supplies one
 * camera looking along +z and one line along x, which the tests then move or reshape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;

namespace {

class LineRendererTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(Vector3(0, 0, -10));
        camera = go->AddComponent<Camera>();
        line = GameObject::Create("Line")->AddComponent<LineRenderer>();
        // The points are evenly spaced, so the middle one lies at half the length and gets the
        // mean width, (0.2 + 0.6) / 2 = 0.4.
        line->SetPositions({Vector3(-1, 0, 0), Vector3(0, 0, 0), Vector3(1, 0, 0)});
        line->SetStartWidth(0.2f);
        line->SetEndWidth(0.6f);
        line->SetStartColor(Color::red());
        line->SetEndColor(Color::blue());
    }

    Camera* camera = nullptr;
    LineRenderer* line = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

} // namespace

TEST_F(LineRendererTest, TheStripFacesTheCameraWithWidthAndColourAlongItsLength) {
    RendererDraw draw;
    ASSERT_TRUE(line->PrepareDraw(*camera, draw));
    const auto& v = draw.mesh->vertices();
    ASSERT_EQ(v.size(), 6u);
    // Offsets are half the width: 0.1 at the start, 0.2 in the middle, 0.3 at the end.
    ExpectNear(v[0], Vector3(-1, -0.1f, 0));
    ExpectNear(v[1], Vector3(-1, 0.1f, 0));
    ExpectNear(v[2], Vector3(0, -0.2f, 0));
    ExpectNear(v[5], Vector3(1, 0.3f, 0));
    EXPECT_EQ(draw.mesh->colors()[2], Color(0.5f, 0, 0.5f, 1));
    // Two segments of two triangles each give 2 * 2 * 3 = 12 indices.
    EXPECT_EQ(draw.mesh->triangles().size(), 12u);
    EXPECT_TRUE(draw.objectToWorld.isIdentity());

    // Seen from above, the strip lies across the view instead.
    camera->transform()->SetPosition(Vector3(0, 10, 0));
    camera->transform()->SetEulerAngles(Vector3(90, 0, 0));
    ASSERT_TRUE(line->PrepareDraw(*camera, draw));
    // The width now runs along z; abs() leaves open which side the first vertex is on.
    EXPECT_NEAR(std::abs(draw.mesh->vertices()[0].z), 0.1f, 1e-5f);
    EXPECT_NEAR(draw.mesh->vertices()[0].y, 0.0f, 1e-5f);
}

TEST_F(LineRendererTest, LocalPointsFollowTheObjectAndLoopsClose) {
    line->SetUseWorldSpace(false);
    line->transform()->SetPosition(Vector3(0, 5, 0));
    line->SetLoop(true);
    line->SetPositions({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0)});
    RendererDraw draw;
    ASSERT_TRUE(line->PrepareDraw(*camera, draw));
    // Three points plus the repeated first one make four pairs.
    ASSERT_EQ(draw.mesh->vertexCount(), 8);
    // The second point, moved with the object, sits between its two vertices at the width for its place.
    const auto& v = draw.mesh->vertices();
    ExpectNear((v[2] + v[3]) * 0.5f, Vector3(1, 5, 0));
    // The closed path is 1 + 1 + sqrt(2) long and the second point lies 1 along it, about 0.293 of
    // the way, so the width there is about 0.317.
    float along = 1.0f / (2.0f + std::sqrt(2.0f));
    EXPECT_NEAR(Vector3::Distance(v[2], v[3]), 0.2f + 0.4f * along, 1e-5f);
    ExpectNear((v[6] + v[7]) * 0.5f, Vector3(0, 5, 0)); // closed back to the first point
    EXPECT_EQ(line->bounds().center.y, 5.5f);

    // One point spans no segment, so there is nothing to draw, and 0 is the only valid index left.
    line->SetPositionCount(1);
    EXPECT_FALSE(line->PrepareDraw(*camera, draw));
    EXPECT_THROW(line->SetPosition(1, Vector3::zero()), ArgumentOutOfRangeException);
    EXPECT_THROW(line->GetPosition(-1), ArgumentOutOfRangeException);
}
