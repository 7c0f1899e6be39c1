// An effect object that destroys itself once its particle system is no longer alive.
#include "foundation/ParticlesAutoDestroy.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

namespace {

constexpr double kFrame = 0.125;

class ParticlesAutoDestroyTest : public testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    World world;
};

ParticleSystem& AddSpark(GameObject& g, bool playOnAwake = true) {
    return g.AddComponent<ParticleSystem>([&](ParticleSystem& ps) {
        ps.main.duration = 0.5f;
        ps.main.loop = false;
        ps.main.startLifetime = 0.75f;
        ps.main.playOnAwake = playOnAwake;
        ps.emission.rateOverTime = 0.0f;
        ps.emission.bursts = {{.time = 0.0f, .count = 4}};
    });
}

TEST_F(ParticlesAutoDestroyTest, DestroysTheObjectOnceTheLastParticleHasDied) {
    GameObject& hit = GameObject::Create("Hit");
    ParticleSystem& ps = AddSpark(hit);
    hit.AddComponent<ParticlesAutoDestroy>();
    Ref<GameObject> ref(&hit);

    Frames(6); // particles born on the first frame live 0.75 s: six frames
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ps.IsAlive()) << "the emission ended at 0.5 s but particles remain";
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(ParticlesAutoDestroyTest, ASystemThatIsNotPlayingGoesAtOnceAndAMissingOneNever) {
    GameObject& idle = GameObject::Create("Idle");
    AddSpark(idle, false);
    idle.AddComponent<ParticlesAutoDestroy>();
    Ref<GameObject> idleRef(&idle);

    // The particle system is looked up when first activated; one added later is not seen.
    GameObject& bare = GameObject::Create("Bare");
    bare.AddComponent<ParticlesAutoDestroy>();
    AddSpark(bare, false);
    Ref<GameObject> bareRef(&bare);

    Frames(1);
    EXPECT_FALSE(idleRef);
    Frames(10);
    EXPECT_TRUE(bareRef);
}

} // namespace
