// The behaviour-tree runtime: hook order, composites, repetition, shared variables, enabling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ai/BehaviorTree.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace eng;

namespace {
// Shared by every Step and not tied to a World, so a test that reads it clears it first, and
// clears it again between phases to compare only the newest hooks.
std::vector<std::string> g_log;

// Runs for `frames` updates, then returns `result`.
struct Step : Action {
    // Prefix of each log entry, so Step "a" logs "a.start", "a.update" and so on.
    std::string name;
    int frames;
    TaskStatus result;
    int left = 0;
    Step(std::string n, int f, TaskStatus r = TaskStatus::Success)
        : name(std::move(n)), frames(f), result(r) {}
    void OnStart() override {
        left = frames;
        g_log.push_back(name + ".start");
    }
    TaskStatus OnUpdate() override {
        g_log.push_back(name + ".update");
        // With frames = 1 the first update sees left at 1 and keeps running, and the second sees 0
        // and returns the result; frames = 0 finishes in its first update.
        return left-- > 0 ? TaskStatus::Running : result;
    }
    void OnFixedUpdate() override { g_log.push_back(name + ".fixed"); }
    void OnEnd() override { g_log.push_back(name + ".end"); }
};

struct Writer : Action {
    SharedVariable<int> out;
    TaskStatus OnUpdate() override {
        // Reads before it writes, so two writers on one variable count to 2, while on separate
        // variables each would stop at 1.
        out.SetValue(out.Value() + 1);
        return TaskStatus::Success;
    }
};
using V = std::vector<std::string>;
} // namespace

TEST(BehaviorTreeTest, SequenceRunsChildrenInOrderAndPhysicsStepsReachTheRunningLeaf) {
    World world;
    Time::SetFixedDeltaTime(0.02f);
    g_log.clear();
    BehaviorTree& tree = GameObject::Create("t").AddComponent<BehaviorTree>([](BehaviorTree& t) {
        auto seq = std::make_unique<Sequence>();
        seq->Add<Step>("a", 0);
        seq->Add<Step>("b", 1);
        t.SetRoot(std::move(seq));
    });
    world.Frame(0.01); // no physics step yet
    EXPECT_EQ(g_log, (V{"a.start", "a.update", "a.end", "b.start", "b.update"}))
        << "instant tasks chain in one frame";
    g_log.clear();
    // This frame covers one 0.02 s physics step, whose hook comes before the update; "b" has used
    // up its one running frame and now succeeds.
    world.Frame(0.02);
    EXPECT_EQ(g_log, (V{"b.fixed", "b.update", "b.end"}));
    EXPECT_EQ(tree.LastStatus(), TaskStatus::Success);
    g_log.clear();
    world.Frame(0.02);
    EXPECT_TRUE(g_log.empty()) << "a finished tree without a repeater stays finished";
}

TEST(BehaviorTreeTest, RepeaterRestartsOncePerFrameAndFailureEndsASequence) {
    World world;
    g_log.clear();
    GameObject::Create("t").AddComponent<BehaviorTree>([](BehaviorTree& t) {
        auto rep = std::make_unique<Repeater>();
        auto& seq = rep->Add<Sequence>();
        seq.Add<Step>("find", 0);
        seq.Add<Step>("fail", 0, TaskStatus::Failure);
        seq.Add<Step>("never", 0);
        t.SetRoot(std::move(rep));
    });
    world.Frame(0.01);
    world.Frame(0.01);
    // The sequence fails within a single frame, yet each frame logs just one new "find.start": the
    // repeater waits for the next frame instead of looping on the spot.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "find.start"), 2);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "never.start"), 0);
}

TEST(BehaviorTreeTest, DisablingEndsTheRunningTaskAndEnablingStartsOver) {
    World world;
    g_log.clear();
    BehaviorTree& tree = GameObject::Create("t").AddComponent<BehaviorTree>([](BehaviorTree& t) {
        t.startWhenEnabled = false;
        t.SetRoot(std::make_unique<Step>("long", 100));
    });
    world.Frame(0.01);
    EXPECT_TRUE(g_log.empty()) << "off until enabled by code";
    tree.SetEnabled(true);
    world.Frame(0.01);
    tree.SetEnabled(false);
    // A Step of 100 frames cannot have finished by itself, so "long.end" comes from the disabling,
    // and at once, with no frame in between.
    EXPECT_EQ(g_log, (V{"long.start", "long.update", "long.end"}));
    g_log.clear();
    tree.SetEnabled(true);
    world.Frame(0.01);
    // A second "long.start" shows that the task begins afresh rather than resuming.
    EXPECT_EQ(g_log, (V{"long.start", "long.update"}));
}

TEST(BehaviorTreeTest, SharedVariablesAreSharedByName) {
    World world;
    BehaviorTree& tree = GameObject::Create("t").AddComponent<BehaviorTree>();
    auto a = tree.GetVariable<int>("count");
    auto b = tree.GetVariable<int>("count");
    EXPECT_TRUE(a.SharesWith(b));
    auto root = std::make_unique<Sequence>();
    // Each writer gets a handle from its own GetVariable call; the first makes the count 1 and the
    // second reads that 1 and makes it 2.
    root->Add<Writer>().out = a;
    root->Add<Writer>().out = b;
    tree.SetRoot(std::move(root));
    world.Frame(0.01);
    EXPECT_EQ(tree.GetVariable<int>("count").Value(), 2);
}
