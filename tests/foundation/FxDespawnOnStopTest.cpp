// A pooled blood effect goes back to SimplePool by itself once its particles are gone,
// and replays when spawned again.
#include "foundation/FxDespawnOnStop.h"

#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/SimplePool.h"

using namespace eng;

namespace {

// An eighth of a second is exact in binary, so eight frames add up to exactly one second with no
// rounding drift.
constexpr double kFrame = 0.125;

// A one-second, non-looping spray of 12 particles living 0.5 s; its stop action is left
// at None: FxDespawnOnStop must set it.
void BuildBlood(GameObject& root) {
    root.AddComponent<ParticleSystem>([](ParticleSystem& ps) {
        ps.main.duration = 1.0f;
        ps.main.loop = false;
        ps.main.startLifetime = 0.5f;
        ps.emission.rateOverTime = 0.0f;
        ps.emission.bursts = {{.time = 0.0f, .count = 12}};
    });
    root.AddComponent<FxDespawnOnStop>();
}

const Template& Blood() {
    // The static registers the template once and keeps its address stable, which matters because
    // the pool is looked up by that address.
    static Template& t = TemplateRegistry::Register("FxDespawnOnStopTestBlood", BuildBlood);
    return t;
}

class FxDespawnOnStopTest : public testing::Test {
protected:
    // The pool is shared between tests, so it is emptied on both sides of each one; TearDown runs
    // while the world member still exists.
    void SetUp() override { SimplePool::ClearPool(); }
    void TearDown() override { SimplePool::ClearPool(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    World world;
};

TEST_F(FxDespawnOnStopTest, ReturnsToThePoolWhenItsParticlesStopAndReplaysOnTheNextSpawn) {
    GameObject* fx = SimplePool::Spawn(&Blood(), {1, 0, 2}, glm::quat(1, 0, 0, 0), true);
    ASSERT_NE(fx, nullptr);
    ParticleSystem* ps = fx->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->main.stopAction, ParticleSystemStopAction::Callback);

    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 12);
    // Seven frames make 0.875 s. The particles were gone after 0.5 s, but the effect has to last
    // out its 1 s duration, which the eighth frame reaches.
    Frames(6);
    EXPECT_TRUE(fx->IsActiveSelf()) << "still playing out its duration";
    Frames(1);
    EXPECT_FALSE(fx->IsActiveSelf());
    EXPECT_EQ(SimplePool::GetStackCount(&Blood()), 1);

    GameObject* again = SimplePool::Spawn(&Blood(), {5, 0, 5}, glm::quat(1, 0, 0, 0), true);
    EXPECT_EQ(again, fx) << "the pooled instance is reused";
    EXPECT_TRUE(ps->IsPlaying());
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 12);
    // Again eight frames in all: the replay starts from zero, and the stack count of 1 shows that
    // the same instance came back once.
    Frames(7);
    EXPECT_FALSE(fx->IsActiveSelf());
    EXPECT_EQ(SimplePool::GetStackCount(&Blood()), 1);
}

TEST_F(FxDespawnOnStopTest, AnEffectNoPoolMadeIsDestroyedAndOrderOfAddingDoesNotMatter) {
    GameObject& loose = GameObject::Create("Loose");
    // With no particle system present yet, the stop action cannot be set while this component is
    // being added; the check after the first frame shows it is set by then.
    loose.AddComponent<FxDespawnOnStop>(); // before its particle system
    ParticleSystem& ps = loose.AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.main.duration = 0.25f;
        p.main.loop = false;
        p.main.startLifetime = 0.125f;
        p.emission.rateOverTime = 0.0f;
        p.emission.bursts = {{.time = 0.0f, .count = 3}};
    });
    Ref<GameObject> ref(&loose);
    Frames(1);
    EXPECT_EQ(ps.main.stopAction, ParticleSystemStopAction::Callback);
    // Four frames make 0.5 s, past the 0.25 s duration plus the 0.125 s lifetime. The object is
    // gone afterwards, so only the Ref may be asked about it, not ps.
    Frames(3);
    EXPECT_FALSE(ref) << "not made by a pool: destroyed";
}

} // namespace
