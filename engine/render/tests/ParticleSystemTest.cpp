/*
 * Steps the engine's clock and checks how many particles live and which state the system reports.
 * Emitting and playing are separate: a one-shot stops emitting when its duration ends, but goes on
 * playing until its last particle dies. The numbers follow from the settings in Make: cycles of 2
 * s, lives of 1 s and 30 particles per second, hence about 30 alive once births and deaths
 * balance. Counts allow an error of 1 because emission falls on whole frames.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/testing/EngineFixture.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {

class ParticleSystemTest : public Testing::EngineFixture {
protected:
    ParticleSystem* Make(bool loop) {
        auto* system = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
        system->SetLoop(loop);
        system->SetDuration(2.0f);
        system->SetStartLifetime(1.0f);
        system->SetRateOverTime(30.0f);
        return system;
    }
};

} // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateAndAOneShotRunsOut) {
    ParticleSystem* system = Make(false);
    EXPECT_TRUE(system->isPlaying()); // plays on awake
    host.StepSeconds(0.5);
    EXPECT_NEAR(system->particleCount(), 15, 1);
    host.StepSeconds(1.0);
    EXPECT_NEAR(system->particleCount(), 30, 1); // lifetime 1 s at 30 per second
    // This brings the time to 2.1 s, just past the duration, while particles born after 1.1 s are
    // still alive.
    host.StepSeconds(0.6);
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->isPlaying());
    // At 3.1 s even a particle born at the very end, at 2.0 s, has passed its one second.
    host.StepSeconds(1.0);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(system->isStopped());

    system->Play();
    Step(3);
    EXPECT_GT(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StoppingLetsParticlesLiveOutTheirLivesUnlessCleared) {
    ParticleSystem* system = Make(true);
    host.StepSeconds(3.0);
    EXPECT_TRUE(system->isEmitting());
    int before = system->particleCount();
    EXPECT_NEAR(before, 30, 1);
    // Looping switched off: the running cycle finishes, then emission stops.
    system->SetLoop(false);
    // The switch came at 3.0 s, halfway through the second cycle; 4.2 s is past that cycle's end
    // at 4.0 s.
    host.StepSeconds(1.2);
    EXPECT_FALSE(system->isEmitting());
    system->Play();
    host.StepSeconds(0.5);
    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    EXPECT_GT(system->particleCount(), 0);
    system->Pause();
    int paused = system->particleCount();
    // Twice the lifetime passes with no change in the count, so pausing freezes ageing as well as
    // emission.
    host.StepSeconds(2.0);
    EXPECT_EQ(system->particleCount(), paused);
    system->Play();
    // Two seconds outlast any particle from before the pause, so those counted next were born
    // after Play.
    host.StepSeconds(2.0);
    EXPECT_GT(system->particleCount(), 0);
    system->Stop(true);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndTheyFaceTheCamera) {
    ParticleSystem* a = Make(true);
    ParticleSystem* b = Make(true);
    // Seed and shape are set before the first step, so both systems emit under the same settings
    // from their first particle on.
    a->SetRandomSeed(7);
    b->SetRandomSeed(7);
    a->SetShape(ParticleSystemShapeType::Circle);
    b->SetShape(ParticleSystemShapeType::Circle);
    Step(30);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    // Without this the loop below could pass by comparing nothing.
    ASSERT_GT(a->particleCount(), 0);
    for (int i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[static_cast<size_t>(i)].position, b->particles()[static_cast<size_t>(i)].position);
        EXPECT_NEAR(a->particles()[static_cast<size_t>(i)].position.z, 0.0f, 1e-6f);
    }
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition(Vector3(0, 0, -10));
    Camera* camera = go->AddComponent<Camera>();
    RendererDraw draw;
    ASSERT_TRUE(a->PrepareDraw(*camera, draw));
    EXPECT_EQ(draw.mesh->vertexCount(), a->particleCount() * 4);
    // The camera looks along z, so a quad facing it is flat in z and its corners share the
    // particle's depth.
    EXPECT_NEAR(draw.mesh->vertices()[0].z, a->particles()[0].position.z, 1e-5f);
}
