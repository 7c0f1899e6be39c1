// Particle systems headless: play, emit, stop, alive, the stop action and its callback,
// on game time.
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace eng {
namespace {

// An exact binary fraction, so playback time adds up without rounding.
constexpr double kFrame = 0.125;

// Has to sit on the same object as the particle system whose stops it counts; the tests read the
// count after each step to see when the callback came.
class StopCounter : public Component {
public:
    int stops = 0;
    void OnParticleSystemStopped() override { ++stops; }
};

class ParticleSystemTest : public testing::Test {
protected:
    // A one-shot effect: one burst of 10 at time 0, each particle living 0.5 s, 1 s long.
    ParticleSystem& MakeBurst(GameObject& g, ParticleSystemStopAction action) {
        return g.AddComponent<ParticleSystem>([&](ParticleSystem& ps) {
            ps.main.duration = 1.0f;
            ps.main.loop = false;
            ps.main.startLifetime = 0.5f;
            ps.main.stopAction = action;
            ps.emission.rateOverTime = 0.0f;
            ps.emission.bursts = {{.time = 0.0f, .count = 10}};
        });
    }
    // Game time moves only through this call: 4 frames are the 0.5 s lifetime of a burst particle,
    // 8 frames the 1 s duration.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    World world;
};

TEST_F(ParticleSystemTest, OneShotBurstPlaysDiesOutThenStopsAndCallsBackOnce) {
    GameObject& g = GameObject::Create("Blood");
    StopCounter& counter = g.AddComponent<StopCounter>();
    ParticleSystem& ps = MakeBurst(g, ParticleSystemStopAction::Callback);
    EXPECT_TRUE(ps.IsPlaying()) << "plays on awake";
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_EQ(ps.ParticleCount(), 0);

    // The burst is due at time 0 but comes out in the first frame, with age 0. Ages therefore run
    // one frame behind playback time: after five frames playback is at 0.625 s and the particles
    // are 0.5 s old.
    Frames(1);
    EXPECT_EQ(ps.ParticleCount(), 10);
    EXPECT_TRUE(ps.IsEmitting());

    Frames(3); // age 0.375
    EXPECT_EQ(ps.ParticleCount(), 10);
    Frames(1); // age 0.5: all dead, but the 1 s duration is not over
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_EQ(counter.stops, 0);

    // A one-shot system ends when its duration is over and no particle is left. The particles went
    // first here, so the duration decides.
    Frames(3); // playback time 1.0: done
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_EQ(counter.stops, 1);
    Frames(8);
    EXPECT_EQ(counter.stops, 1) << "once per play";

    ps.Play();
    Frames(8);
    EXPECT_EQ(counter.stops, 2);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheSystemStopsWhenTheLastParticleDies) {
    GameObject& g = GameObject::Create("Sparks");
    StopCounter& counter = g.AddComponent<StopCounter>();
    ParticleSystem& ps = g.AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.main.loop = true;
        p.main.startLifetime = 0.5f;
        p.main.stopAction = ParticleSystemStopAction::Callback;
        p.emission.rateOverTime = 16.0f; // two per frame
    });
    // The two pairs are now 0.125 s and 0 s old. Three frames after Stop they are 0.5 and 0.375,
    // so only the older pair is gone; the fourth frame takes the other and brings the callback.
    Frames(2);
    EXPECT_EQ(ps.ParticleCount(), 4);

    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsAlive()) << "its particles are still out";
    EXPECT_EQ(counter.stops, 0);
    Frames(3);
    EXPECT_EQ(ps.ParticleCount(), 2) << "no new ones; the older pair died";
    EXPECT_TRUE(ps.IsAlive());
    Frames(1);
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_EQ(counter.stops, 1);

    // Clearing stops at once, inside Stop.
    ps.Play();
    Frames(1);
    // No frame runs between this call and the checks, so the particles must be gone and the
    // callback made by the time it returns.
    ps.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_EQ(counter.stops, 2);
    ps.Stop();
    EXPECT_EQ(counter.stops, 2) << "stopping a stopped system does nothing";
}

TEST_F(ParticleSystemTest, StopActionsActOnTheObject) {
    GameObject& disabled = GameObject::Create("Disable");
    MakeBurst(disabled, ParticleSystemStopAction::Disable);
    GameObject& destroyed = GameObject::Create("Destroy");
    MakeBurst(destroyed, ParticleSystemStopAction::Destroy);
    // The plain reference must not be used once the object is destroyed. The Ref can still be
    // asked, and turns false.
    Ref<GameObject> destroyedRef(&destroyed);
    GameObject& kept = GameObject::Create("None");
    ParticleSystem& keptSystem = MakeBurst(kept, ParticleSystemStopAction::None);

    // At 0.875 s the particles have long died, but the actions wait for the full duration. The
    // eighth frame reaches 1.0 s and must carry them out before it returns.
    Frames(7);
    EXPECT_TRUE(disabled.IsActiveSelf());
    EXPECT_TRUE(destroyedRef);
    Frames(1);
    EXPECT_FALSE(disabled.IsActiveSelf());
    EXPECT_FALSE(destroyedRef);
    EXPECT_TRUE(kept.IsActiveSelf());
    EXPECT_FALSE(keptSystem.IsAlive());
}

TEST_F(ParticleSystemTest, ReactivationClearsAndReplaysAndAFrozenClockFreezesIt) {
    GameObject& g = GameObject::Create("Hit");
    ParticleSystem& ps = MakeBurst(g, ParticleSystemStopAction::None);
    Frames(1);
    ASSERT_EQ(ps.ParticleCount(), 10);

    Time::SetTimeScale(0.0f);
    const float age = ps.Particles()[0].age;
    // These 20 frames would be 2.5 s, five times the particles' lifetime, if the clock were
    // running.
    Frames(20);
    EXPECT_EQ(ps.ParticleCount(), 10);
    EXPECT_FLOAT_EQ(ps.Particles()[0].age, age);
    // The replay at the end of the test needs a running clock again.
    Time::SetTimeScale(1.0f);

    // Deactivating clears the particles at once, without a frame. Activating again starts playback
    // from 0, which makes the burst due a second time.
    g.SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
    g.SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_FLOAT_EQ(ps.PlaybackTime(), 0.0f);
    Frames(1);
    EXPECT_EQ(ps.ParticleCount(), 10) << "the burst fires again";
}

TEST_F(ParticleSystemTest, RateAndRepeatingBurstsEmitTheirCountsEveryLoop) {
    GameObject& g = GameObject::Create("Fountain");
    ParticleSystem& ps = g.AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.main.duration = 1.0f;
        p.main.startLifetime = 100.0f;
        p.emission.rateOverTime = 10.0f;
        // One burst entry fires at 0.25, 0.5 and 0.75 s of each loop, 3 * 5 = 15 particles. With
        // 10 by rate that makes 25 a loop, and the long lifetime keeps them all, so the count is
        // the total emitted.
        p.emission.bursts = {{.time = 0.25f, .count = 5, .cycles = 3, .repeatInterval = 0.25f}};
    });
    Frames(1);
    EXPECT_EQ(ps.ParticleCount(), 1) << "1.25 due: one now, a quarter carried";
    Frames(7); // one loop: 10 by rate, 3 bursts of 5
    EXPECT_EQ(ps.ParticleCount(), 25);
    Frames(8);
    EXPECT_EQ(ps.ParticleCount(), 50) << "the bursts repeat in the next loop";

    // The cap is changed on a running system and equals the present count, so the 25 particles due
    // in the next loop find no room.
    ps.main.maxParticles = 50;
    Frames(8);
    EXPECT_EQ(ps.ParticleCount(), 50) << "capped";
}

TEST_F(ParticleSystemTest, ShapeSpaceAndGravityMoveParticlesAsConfigured) {
    GameObject& g = GameObject::Create("Spray");
    g.GetTransform().SetPosition({5, 2, 0});
    g.GetTransform().SetEulerAngles({0, 90, 0}); // local +Z is world +X
    auto configure = [](ParticleSystemSimulationSpace space) {
        // The space is captured by value because the returned function runs after configure has
        // ended and its parameter is gone.
        return [space](ParticleSystem& p) {
            p.main.playOnAwake = false;
            p.main.simulationSpace = space;
            p.main.startSpeed = 4.0f;
            p.main.startLifetime = 10.0f;
            p.main.gravityModifier = 1.0f;
            p.shape.shapeType = ParticleSystemShapeType::Cone;
            p.shape.angle = 20.0f;
            p.shape.radius = 0.0f;
        };
    };
    // In this test the name world means the particle system and hides the fixture's World.
    ParticleSystem& world = g.AddComponent<ParticleSystem>(configure(ParticleSystemSimulationSpace::World));
    GameObject& child = GameObject::Create("Local", &g.GetTransform());
    ParticleSystem& local =
        child.AddComponent<ParticleSystem>(configure(ParticleSystemSimulationSpace::Local));
    world.Emit(50);
    local.Emit(50);
    for (const auto& p : world.Particles()) {
        // With a shape radius of 0 every particle starts at the object's own position.
        EXPECT_NEAR(glm::distance(p.position, glm::vec3(5, 2, 0)), 0.0f, 1e-4f);
        const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0))));
        EXPECT_LE(angle, 20.0f + 1e-3f) << "inside the cone, along world +X";
        EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-4f);
    }

    const glm::vec3 v0 = world.Particles()[0].velocity;
    world.Simulate(0.5f);
    // Half a second of full gravity takes 9.81 * 0.5 = 4.905 off the upward speed.
    EXPECT_NEAR(world.Particles()[0].velocity.y, v0.y - 9.81f * 0.5f, 1e-4f);

    // Moving the object carries local particles along but leaves world ones behind.
    const glm::vec3 worldBefore = world.WorldPosition(world.Particles()[0]);
    const glm::vec3 localBefore = local.WorldPosition(local.Particles()[0]);
    // Space::World matters: the object is turned 90 degrees, so a move along its own Z would go
    // along world X. The child follows its parent, and its local particles with it.
    g.GetTransform().Translate({0, 0, 3}, Space::World);
    EXPECT_NEAR(glm::distance(world.WorldPosition(world.Particles()[0]), worldBefore), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(local.WorldPosition(local.Particles()[0]), localBefore + glm::vec3(0, 0, 3)),
                0.0f, 1e-4f);
}

} // namespace
} // namespace eng
