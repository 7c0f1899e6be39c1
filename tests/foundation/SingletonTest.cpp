// App-wide and scene-scoped singletons: lookup, creation, duplicates, quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "foundation/StateMachineBase.h"
#include "foundation/ZelSingletonDestroy.h"

using namespace eng;

// At global scope, as the game's managers are: their object names carry the plain type name.
class TestManager : public Singleton<TestManager> {
public:
    int awakes = 0;
    void Awake() override {
        // An override replaces the base hook, so the base has to be called explicitly to keep the
        // singleton's own start-up work.
        Singleton<TestManager>::Awake();
        ++awakes;
    }
};
// Registration is kept per type, so the duplicates made of this one do not touch TestManager.
class OtherManager : public Singleton<OtherManager> {};

namespace {
class SceneThing : public SingletonDestroy<SceneThing> {};
class ZelSceneThing : public ZelSingletonDestroy<ZelSceneThing> {};
class KeptThing : public SingletonDontDestroy<KeptThing> {};

// Collects log lines for as long as it lives and puts the previous sink back when it goes. The
// sink holds this object's address, so a capture must not be copied or moved. Each text is copied
// into a string because a view need not outlive the call that passes it.
struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    Log::Sink previous;
    LogCapture() {
        previous =
            Log::SetSink([this](LogLevel l, std::string_view t) { lines.emplace_back(l, std::string(t)); });
    }
    ~LogCapture() { Log::SetSink(previous); }
};
} // namespace

TEST(SingletonTest, FirstAccessCreatesOneNamedPersistentObject) {
    World world;
    TestManager* a = TestManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetGameObject().GetName(), "(singleton) TestManager");
    // Creating the component ran its Awake once; the later lookups return the same object and do
    // not wake it again.
    EXPECT_EQ(a->awakes, 1);
    EXPECT_EQ(TestManager::Instance(), a);
    EXPECT_EQ(world.CountObjectsOfType<TestManager>(), 1);
    EXPECT_EQ(a->GetGameObject().GetScene(), &world.PersistentScene());
}

TEST(SingletonTest, ManagerPlacedInASceneRegistersItselfAndSurvivesLoads) {
    World world;
    SceneManager::RegisterScene(0, "Boot",
                                [](Scene&) { GameObject::Create("Managers").AddComponent<TestManager>(); });
    SceneManager::RegisterScene(1, "Next", nullptr);
    SceneManager::LoadScene(0);
    world.Frame(0.01);
    // Looked up through the world and not through Instance(), which would create a manager if the
    // scene had failed to supply one and so hide the failure.
    TestManager* placed = world.FindFirstObjectOfType<TestManager>();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(TestManager::Instance(), placed);
    SceneManager::LoadScene(1);
    world.Frame(0.01);
    EXPECT_EQ(TestManager::Instance(), placed);
}

TEST(SingletonTest, TwoUnregisteredInstancesLogTheErrorOnceAndKeepTheFirstFound) {
    World world;
    // Each creation hook registers its own object, replacing the last; destroying the
    // registered third leaves two live instances and no registration.
    OtherManager& a = GameObject::Create("a").AddComponent<OtherManager>();
    GameObject::Create("b").AddComponent<OtherManager>();
    GameObject& c = GameObject::Create("c");
    c.AddComponent<OtherManager>();
    world.DestroyImmediate(c);
    // Installed after the set-up, so that only messages from the lookups below are counted.
    LogCapture capture;
    // With nothing registered, the lookup has to search the world, finds two and reports it. It
    // then keeps the first, so the second access has no need to search and logs nothing.
    EXPECT_EQ(OtherManager::Instance(), &a);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].first, LogLevel::Error);
    EXPECT_EQ(capture.lines[0].second,
              "[Singleton] Something went really wrong  - there should never be more than 1 "
              "singleton! Reopening the scene might fix it.");
    EXPECT_EQ(OtherManager::Instance(), &a);
    EXPECT_EQ(capture.lines.size(), 1u) << "later accesses are silent";
    EXPECT_EQ(world.CountObjectsOfType<OtherManager>(), 2) << "nothing is destroyed";
}

TEST(SingletonTest, AfterQuitInstanceAnswersNullWithAWarningEveryTime) {
    const std::string warning = "[Singleton] Instance 'TestManager' already destroyed on application quit. "
                                "Won't create again - returning null.";
    {
        World world;
        ASSERT_NE(TestManager::Instance(), nullptr);
        world.NotifyApplicationQuit();
        // Declared after the world and so destroyed before it: the previous sink is back before
        // the world is torn down.
        LogCapture capture;
        EXPECT_EQ(TestManager::Instance(), nullptr);
        EXPECT_EQ(TestManager::Instance(), nullptr);
        ASSERT_EQ(capture.lines.size(), 2u);
        EXPECT_EQ(capture.lines[1].first, LogLevel::Warning);
        EXPECT_EQ(capture.lines[1].second, warning);
        // The instance created before the quit is gone as well, so the count would reveal any
        // object made by the two refused calls.
        EXPECT_EQ(world.CountObjectsOfType<TestManager>(), 0) << "nothing was created";
    }
    // The first world ended with the block above, so this one starts a new run in which creation
    // is allowed again.
    World nextRun;
    EXPECT_NE(TestManager::Instance(), nullptr) << "quitting belongs to the run it happened in";
}

TEST(SingletonTest, SceneScopedSingletonsGoAwayWithTheirScene) {
    World world;
    SceneManager::RegisterScene(0, "A", nullptr);
    SceneManager::LoadScene(0);
    world.Frame(0.01);
    SceneThing* thing = SceneThing::Instance();
    ASSERT_NE(thing, nullptr);
    // Unlike Singleton, this base gives the object it creates no name of its own.
    EXPECT_EQ(thing->GetGameObject().GetName(), "GameObject");
    EXPECT_EQ(SceneThing::Instance(), thing);
    ASSERT_NE(ZelSceneThing::Instance(), nullptr);
    KeptThing* kept = KeptThing::Instance();
    // Loading the same scene again still replaces it, so objects that belong to the scene are
    // destroyed and persistent ones stay.
    SceneManager::LoadScene(0);
    world.Frame(0.01);
    SceneThing* again = SceneThing::Instance();
    ASSERT_NE(again, nullptr);
    // The new address is not compared with the old one, since freed memory may be reused; a count
    // of one proves the replacement.
    EXPECT_EQ(world.CountObjectsOfType<SceneThing>(), 1) << "the old one went with its scene";
    EXPECT_EQ(KeptThing::Instance(), kept) << "a created SingletonDontDestroy persists";
}

namespace {
// Declared ahead because the state's base names the machine type, which is defined only after the
// state.
struct Machine;
// Kept outside the states because the machine owns them and a replaced state is gone before the
// list is checked. The test clears it first.
std::vector<std::string> g_states;
struct Named : StateBase<Machine> {
    std::string name;
    Named(Machine* m, std::string n) : StateBase<Machine>(m), name(std::move(n)) {}
    void OnStart() override { g_states.push_back(name + ".OnStart"); }
    void OnUpdate() override { g_states.push_back(name + ".OnUpdate"); }
    void OnEnd() override { g_states.push_back(name + ".OnEnd"); }
};
struct Machine : StateMachineBase<Machine> {};
} // namespace

TEST(StateMachineTest, ChangesRunEndThenStartAndUpdateBeginsNextFrame) {
    World world;
    g_states.clear();
    Machine& m = GameObject::Create("m").AddComponent<Machine>();
    // A machine without a state gets through a frame without calling any hook.
    world.Frame(0.01);
    EXPECT_TRUE(g_states.empty());
    m.ChangeState(std::make_unique<Named>(&m, "a"));
    EXPECT_EQ(g_states, (std::vector<std::string>{"a.OnStart"})) << "from no state only OnStart runs";
    world.Frame(0.01);
    // OnEnd of the old state and OnStart of the new one both run inside this call, while OnUpdate
    // waits for the next frame. The machine takes ownership of the state passed in.
    m.ChangeState(std::make_unique<Named>(&m, "b"));
    world.Frame(0.01);
    EXPECT_EQ(g_states,
              (std::vector<std::string>{"a.OnStart", "a.OnUpdate", "a.OnEnd", "b.OnStart", "b.OnUpdate"}));
    // Passing a null state raises an assertion, which would otherwise end the test run. The fatal
    // setting is restored only in builds without NDEBUG; in the others it stays off.
    Log::SetAssertsFatal(false);
    m.ChangeState(nullptr);
#ifndef NDEBUG
    Log::SetAssertsFatal(true);
#endif
    EXPECT_EQ(static_cast<Named*>(m.CurrentState())->name, "b") << "a null state changes nothing";
}
