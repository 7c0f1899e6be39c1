// Pools and the self-ending effect components.
#include <gtest/gtest.h>

#include "engine/core/PoolManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/AutoDestroy.h"
#include "foundation/AutoRotate.h"
#include "foundation/SimplePool.h"

using namespace eng;

namespace {
// The static reference registers the template on the first call only, so the tests that use it
// share one address. That address is what the SimplePool calls below take to say which queue they
// mean.
const Template& Effect() {
    static Template& t = TemplateRegistry::Register("PoolingTestEffect", [](GameObject&) {});
    return t;
}

// SimplePool is reached through static calls, so queued instances could carry over from one test
// to the next. It is cleared on both sides of a test, and TearDown runs before the world member is
// destroyed, so the pool lets go of its objects while their world still exists.
class SimplePoolTest : public ::testing::Test {
protected:
    void SetUp() override { SimplePool::ClearPool(); }
    void TearDown() override { SimplePool::ClearPool(); }
    World world;
};
} // namespace

TEST_F(SimplePoolTest, GrowsOnlyWhenAllInUseAndReusesFirstDespawnedFirst) {
    const Template* t = &Effect();
    EXPECT_EQ(SimplePool::GetStackCount(t), 0);
    GameObject* a = SimplePool::Spawn(t);
    GameObject* b = SimplePool::Spawn(t);
    GameObject* c = SimplePool::Spawn(t);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    SimplePool::Despawn(b);
    // The queue is now b, a: the order of despawning counts, not the order of creation.
    SimplePool::Despawn(a);
    SimplePool::Despawn(c);
    SimplePool::Despawn(c); // twice: queued once
    EXPECT_EQ(SimplePool::GetStackCount(t), 3);
    EXPECT_FALSE(b->IsActiveSelf());
    // Taken after the three despawns, so that a spawn which builds a new object instead of reusing
    // one would show up as a higher count.
    const size_t objects = world.ObjectCount();
    EXPECT_EQ(SimplePool::Spawn(t, {1, 2, 3}, glm::quat(1, 0, 0, 0), true), b);
    EXPECT_EQ(world.ObjectCount(), objects) << "a spawn from the queue creates nothing";
    EXPECT_TRUE(b->IsActiveSelf());
    EXPECT_NEAR(b->GetTransform().GetPosition().y, 2, 1e-6);
}

TEST_F(SimplePoolTest, SkipsInstancesDestroyedWhileQueued) {
    const Template* t = &Effect();
    GameObject* a = SimplePool::Spawn(t);
    GameObject* b = SimplePool::Spawn(t);
    SimplePool::Despawn(a);
    SimplePool::Despawn(b);
    // The destroyed instance is the one at the front of the queue, so the next spawn has to pass
    // over it to reach b. The frame gives the destruction time to take effect.
    Destroy(*a);
    world.Frame(0.01);
    EXPECT_EQ(SimplePool::Spawn(t), b);
    // Both queued entries are used up by now, a skipped and b handed out, so this spawn has to
    // build a new instance.
    GameObject* fresh = SimplePool::Spawn(t);
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(fresh, b);
}

TEST_F(SimplePoolTest, InactiveSpawnForeignDespawnAndClearing) {
    const Template* t = &Effect();
    GameObject* idle = SimplePool::Spawn(t, {4, 0, 0}, glm::quat(1, 0, 0, 0), false);
    EXPECT_FALSE(idle->IsActiveSelf());
    EXPECT_NEAR(idle->GetTransform().GetPosition().x, 4, 1e-6);
    // Only an active instance enters the queue. The same check on the active state is consistent
    // with the double despawn of c above, which was queued once.
    SimplePool::Despawn(idle);
    EXPECT_EQ(SimplePool::GetStackCount(t), 0) << "an inactive instance is not queued";

    GameObject& stranger = GameObject::Create("stranger");
    Ref<GameObject> ref(&stranger);
    SimplePool::Despawn(&stranger);
    SimplePool::Despawn(nullptr);
    world.Frame(0.01);
    EXPECT_FALSE(ref) << "an object no pool made is destroyed";

    auto preloaded = SimplePool::Preload(t, 2);
    EXPECT_EQ(preloaded.size(), 2u);
    EXPECT_EQ(SimplePool::GetStackCount(t), 2);
    Ref<GameObject> queued(preloaded[1]); // [0] is handed out next
    GameObject* inUse = SimplePool::Spawn(t);
    Ref<GameObject> inUseRef(inUse);
    // One preloaded instance is in use and one is still queued. Clearing the type destroys the
    // queued one and empties the count, but leaves the other to whoever spawned it.
    SimplePool::ClearAllPoolType(t);
    world.Frame(0.01);
    EXPECT_FALSE(queued);
    EXPECT_TRUE(inUseRef) << "instances in use are untouched";
    EXPECT_EQ(SimplePool::GetStackCount(t), 0);
}

TEST(AutoDestroyTest, DisablesAfterTheTimeOutOfGameTimeAndRestartsOnEnable) {
    World world;
    GameObject& g = GameObject::Create("fx");
    g.AddComponent<AutoDestroy>([](AutoDestroy& a) { a.timeOut = 0.5f; });
    int frames = 0;
    // The limit of 100 frames keeps the loop from running forever if the object never switches
    // itself off.
    while (g.IsActiveSelf() && frames < 100) {
        world.Frame(0.1);
        ++frames;
    }
    // Five frames of 0.1 s only reach the 0.5 s limit, and the limit has to be passed, so the
    // object goes off on the sixth.
    EXPECT_EQ(frames, 6) << "first frame with more than 0.5 s elapsed";
    g.SetActive(true);
    // With the time scale at 0, twenty frames of 0.1 s add no game time. Once the scale is back at
    // 1, the object again lasts five frames and ends on the sixth, which shows that enabling it
    // started a full new count.
    Time::SetTimeScale(0);
    for (int i = 0; i < 20; ++i) world.Frame(0.1);
    EXPECT_TRUE(g.IsActiveSelf()) << "the time-out counts game time";
    Time::SetTimeScale(1);
    for (int i = 0; i < 5; ++i) world.Frame(0.1);
    EXPECT_TRUE(g.IsActiveSelf());
    world.Frame(0.1);
    EXPECT_FALSE(g.IsActiveSelf());
}

TEST(AutoDestroyTest, DespawnReturnsToThePoolNamedAfterTheInstance) {
    World world;
    PoolManager::Clear();
    // Not a name the game registers: the registry outlives the test, and later tests in the
    // same process spawn the game's templates.
    static Template& spark = TemplateRegistry::Register("Spark", [](GameObject& root) {
        root.AddComponent<AutoDestroy>([](AutoDestroy& a) {
            a.timeOut = 0.2f;
            a.typeDestroy = TypeDestroy::Despawn;
        });
    });
    PoolManager::CreatePool("Spark", spark);
    Transform* t = PoolHelper::Spawn(spark, {0, 1, 0}, glm::quat(1, 0, 0, 0), Pool::None);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetGameObject().GetName(), "Spark(Clone)");
    // Four frames make 0.4 s, well past the 0.2 s time-out, so the instance has gone back to its
    // pool by the end of the loop.
    for (int i = 0; i < 4; ++i) world.Frame(0.1);
    EXPECT_FALSE(t->GetGameObject().IsActiveSelf());
    // The component is given no pool name. "Spark(Clone)" cut before its parenthesis gives
    // "Spark", which must match the name passed to CreatePool for the instance to end up idle
    // there.
    EXPECT_EQ(PoolManager::IdleCount("Spark"), 1);
    // Spawned again from the pool: the clock restarts.
    EXPECT_EQ(PoolHelper::Spawn(spark, Pool::None), t);
    world.Frame(0.1);
    EXPECT_TRUE(t->GetGameObject().IsActiveSelf());
    PoolManager::Clear();
}

TEST(PoolHelperTest, PoolNamesCutBeforeTheFirstParenthesis) {
    World world;
    const struct {
        const char* name;
        const char* pool;
    } cases[] = {{"Blood(Clone)", "Blood"}, {"(Clone)", "(Clone)"}, {"Hit", "Hit"}, {"A(1)(Clone)", "A"}};
    // The cut is made at the first parenthesis, so "A(1)(Clone)" gives "A". A name that starts
    // with one has nothing in front of it and is kept whole, so the result is not empty.
    for (const auto& c : cases)
        EXPECT_EQ(PoolHelper::DespawnPoolName(GameObject::Create(c.name), Pool::None), c.pool) << c.name;
    EXPECT_EQ(PoolManager::Spawn("no such pool", {}, {1, 0, 0, 0}), nullptr);
}

TEST(AutoRotateTest, QuarterTurnPerSecondAboutLocalY) {
    World world;
    GameObject& g = GameObject::Create("spinner");
    g.GetTransform().SetLocalEulerAngles({10, 0, 0});
    g.AddComponent<AutoRotate>([](AutoRotate& r) {
        r.axis = RotateAxis::Y;
        r.speed = 90;
    });
    // Fifty frames of 0.02 s make one second, so a speed of 90 degrees per second ends at 90 on y,
    // while the starting 10 on x must remain.
    for (int i = 0; i < 50; ++i) world.Frame(0.02);
    const glm::vec3 e = g.GetTransform().GetLocalEulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-2);
    EXPECT_NEAR(e.x, 10, 1e-2) << "the other axes are kept";
}
