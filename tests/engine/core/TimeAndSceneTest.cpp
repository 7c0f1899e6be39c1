// Clocks, physics steps, scene loading with held-back activation, persistence, templates.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace eng;

namespace {
// lastDelta starts at -1, which no step length can equal, so a counter that never stepped can't
// pass for one that did.
struct StepCounter : Behaviour {
    int steps = 0;
    float lastDelta = -1;
    void FixedUpdate() override {
        ++steps;
        lastDelta = Time::DeltaTime();
    }
};
} // namespace

// Steps expected are frames * 1/60 * scale / step: at scale 0.5 and step 0.02, one real second is
// 0.5 s of game time and 25 steps.
TEST(TimeTest, FixedStepsFollowScaledTimeAndAZeroStepMeansNone) {
    World world;
    Time::SetFixedDeltaTime(0.02f);
    auto& counter = GameObject::Create("c").AddComponent<StepCounter>();
    struct Case {
        float timeScale, fixedStep;
        int frames;
        int expectedSteps;
    };
    // 60 frames of 1/60 s is one real second.
    const Case cases[] = {
        {1.0f, 0.02f, 60, 50}, {0.5f, 0.02f, 60, 25},
        {0.5f, 0.01f, 60, 50}, // a step scaled with the time scale keeps the step rate
        {0.0f, 0.02f, 60, 0},  {1.0f, 0.0f, 60, 0},
    };
    for (const Case& c : cases) {
        Time::SetTimeScale(c.timeScale);
        Time::SetFixedDeltaTime(c.fixedStep);
        // World and counter are shared by the cases, so each one counts from zero.
        counter.steps = 0;
        for (int i = 0; i < c.frames; ++i) world.Frame(1.0 / 60);
        // One step of slack covers the rounding of 60 added fractions when the total lands right
        // on a step boundary.
        EXPECT_NEAR(counter.steps, c.expectedSteps, 1) << "scale " << c.timeScale << " step " << c.fixedStep;
    }
    // A zero step does not pile up steps for later.
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    counter.steps = 0;
    world.Frame(0.02);
    // Had the second run with a zero step been saved up, this frame would owe about 50 steps.
    EXPECT_LE(counter.steps, 1);
    // The last case expected to step left 0.01 here, so reading 0.02 also proves that a step ran
    // in this frame, which the upper bound above does not.
    EXPECT_FLOAT_EQ(counter.lastDelta, 0.02f) << "DeltaTime inside FixedUpdate is the fixed step";
}

TEST(TimeTest, ClocksAndMaximumDelta) {
    World world;
    Time::SetTimeScale(2);
    world.Frame(0.1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    world.Frame(5.0); // a long hitch advances game time by at most MaximumDeltaTime
    // The cap comes before the scale: 5 s is cut to 1/3 s, then doubled to 2/3. The other order
    // would give 1/3.
    EXPECT_NEAR(Time::DeltaTime(), 2.0f / 3.0f, 1e-5);
    // Unscaled time is not capped: 0.1 + 5.0.
    EXPECT_NEAR(Time::UnscaledTime(), 5.1f, 1e-5);
    EXPECT_EQ(Time::FrameCount(), 2);
    // A negative scale is stored as 0, so game time can stop but not run backwards.
    Time::SetTimeScale(-1);
    EXPECT_EQ(Time::TimeScale(), 0);
}

namespace {
struct Marker : Behaviour {};
} // namespace

TEST(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowedAndKeepsPersistentObjects) {
    World world;
    SceneManager::RegisterScene(0, "First", [](Scene&) { GameObject::Create("first-object"); });
    SceneManager::RegisterScene(1, "Second",
                                [](Scene&) { GameObject::Create("second-object").AddComponent<Marker>(); });
    SceneManager::LoadScene(0);
    world.Frame(0.01);
    ASSERT_EQ(SceneManager::GetActiveScene().GetName(), "First");
    GameObject& keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so both can still be asked after the scene
    // switch, when a plain reference to the first object would dangle.
    Ref<GameObject> keeperRef(&keeper);
    Ref<GameObject> firstRef(SceneManager::GetActiveScene().GetRootGameObjects().at(0));

    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // The hold must be set before the next frame, or the load could activate inside the loop
    // below.
    op->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        world.Frame(0.01);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(firstRef) << "the old scene stays until activation";
    op->allowSceneActivation = true;
    // A single frame after the release completes the load: the old scene's objects go, the new
    // ones exist and the operation reports done.
    world.Frame(0.01);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 1);
    EXPECT_NE(world.FindFirstObjectOfType<Marker>(), nullptr);
    // The kept object does not make its old scene count as loaded.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST(SceneTest, UnknownSceneIsAnErrorNotACrash) {
    World world;
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    world.Frame(0.01);
}

TEST(TemplateTest, InstantiateBuildsTheWholeHierarchyBeforeAwake) {
    World world;
    // The -1 tells an Awake that never ran from one that saw no children.
    struct Probe : Behaviour {
        int childrenSeenAtAwake = -1;
        void Awake() override { childrenSeenAtAwake = GetTransform().ChildCount(); }
    };
    struct Radius {
        float value;
    };
    Template& t = TemplateRegistry::Register(
        "Probe",
        [](GameObject& root) {
            // Probe is added before the arm exists on purpose: an Awake run straight from
            // AddComponent would count 0 children, not 1.
            root.AddComponent<Probe>();
            GameObject::Create("arm", &root.GetTransform());
        },
        Radius{0.75f});
    ASSERT_NE(t.Data<Radius>(), nullptr);
    EXPECT_FLOAT_EQ(t.Data<Radius>()->value, 0.75f);
    // Data is looked up by type, and asking for a type other than the stored one gives null.
    EXPECT_EQ(t.Data<int>(), nullptr);
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetPosition({1, 0, 0});
    GameObject& instance = t.Instantiate({5, 0, 0}, glm::quat(1, 0, 0, 0), &parent.GetTransform());
    EXPECT_EQ(instance.GetName(), "Probe(Clone)");
    EXPECT_EQ(instance.GetComponent<Probe>()->childrenSeenAtAwake, 1);
    EXPECT_NEAR(instance.GetTransform().GetPosition().x, 5, 1e-5);
    // The position passed to Instantiate is in world space: 5 under a parent at 1 leaves a local x
    // of 4.
    EXPECT_NEAR(instance.GetTransform().GetLocalPosition().x, 4, 1e-5);
    EXPECT_EQ(TemplateRegistry::Find("Probe"), &t);
    // The null builder is never run here; only the id is compared.
    EXPECT_EQ(TemplateRegistry::Register("Probe", nullptr).Id(), t.Id())
        << "re-registering keeps the identity";
}

TEST(LayersTest, NamesMasksAndConflicts) {
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::NameToLayer("nope"), -1);
    EXPECT_TRUE(Layers::Define(20, "Test Layer"));
    // A name already in use is refused even for a free index.
    EXPECT_FALSE(Layers::Define(21, "Test Layer"));
    EXPECT_FALSE(Layers::Define(40, "Out"));
    // Unknown names add no bit, so the mask is bits 0 and 20 alone.
    EXPECT_EQ(Layers::GetMask({"Default", "Test Layer", "nope"}), (1u << 0) | (1u << 20));
}
