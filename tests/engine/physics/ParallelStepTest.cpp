// The worker pool takes part in the physics step (contact tests, bounding boxes, constraint
// islands); a step on several threads must give exactly what one thread gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/WorkerPool.h"
#include "engine/physics/MeshCollider.h"

namespace eng::test {
namespace {

struct Outcome {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    int contacts = 0;
    int64_t parallelSteps = 0, parallelSolves = 0;
};

// A world with gravity and a box floor of `floorSize` on `threads` threads: `build` adds the
// scene and returns the bodies to compare, `move` runs before each of `steps` steps.
Outcome Simulate(int threads, const glm::vec3& floorSize, int steps,
                 const std::function<std::vector<GameObject*>()>& build,
                 const std::function<void(int)>& move) {
    WorkerPool::Shared().SetThreads(threads);
    Outcome out;
    {
        World world;
        Physics::ResetLayerCollisions();
        Physics::SetGravity({0.0f, -9.81f, 0.0f});
        Time::SetFixedDeltaTime(kStep);
        GameObject& floor = GameObject::Create("floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = floorSize; });
        const std::vector<GameObject*> bodies = build();
        for (int step = 0; step < steps; ++step) {
            move(step);
            world.Frame(kStep);
            out.parallelSteps = PhysicsWorld::Get().Stats().parallelContactSteps;
            out.parallelSolves = PhysicsWorld::Get().Stats().parallelSolverSteps;
            out.contacts += PhysicsWorld::Get().Stats().touchingPairs;
        }
        for (GameObject* g : bodies) {
            out.positions.push_back(g->GetTransform().GetPosition());
            out.rotations.push_back(g->GetTransform().GetRotation());
        }
    }
    WorkerPool::Shared().SetThreads(WorkerPool::DefaultThreads());
    return out;
}

// A pile of mixed bodies (spheres, boxes, capsules, two-part compounds) dropped on a box
// floor and a triangle ramp, some thrown sideways, so contacts start and end all the time;
// kinematic bars sweep through it, each touching bodies of several islands at once.
Outcome Pile(int threads) {
    std::vector<Rigidbody*> bars;
    auto build = [&] {
        auto ramp = std::make_shared<CollisionMesh>();
        for (int i = 0; i <= 10; ++i) {
            const float x = -10.0f + 2.0f * static_cast<float>(i);
            ramp->vertices.push_back({x, 0.0f, 8.0f});
            ramp->vertices.push_back({x, 3.0f, 14.0f});
        }
        for (uint32_t i = 0; i < 10; ++i)
            for (uint32_t k : {0u, 1u, 2u, 1u, 3u, 2u}) ramp->indices.push_back(2 * i + k);
        GameObject::Create("ramp").AddComponent<MeshCollider>([&](MeshCollider& m) { m.sharedMesh = ramp; });

        std::vector<GameObject*> bodies;
        for (int i = 0; i < 420; ++i) {
            GameObject& g = GameObject::Create("b" + std::to_string(i));
            const float x = static_cast<float>(i % 20) * 0.9f - 9.0f;
            const float z = static_cast<float>((i / 20) % 7) * 0.9f + 6.0f;
            g.GetTransform().SetPosition({x, 1.0f + static_cast<float>(i / 140) * 1.2f, z});
            switch (i % 4) {
                case 0:
                    g.AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.4f; });
                    break;
                case 1:
                    g.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.7f, 0.5f, 0.6f}; });
                    break;
                case 2:
                    g.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
                        c.radius = 0.3f;
                        c.height = 1.2f;
                    });
                    break;
                default: {
                    g.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.5f, 0.5f, 0.5f}; });
                    GameObject& part = GameObject::Create("part", &g.GetTransform());
                    part.GetTransform().SetLocalPosition({0.45f, 0, 0});
                    part.AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.25f; });
                }
            }
            g.AddComponent<Rigidbody>([&](Rigidbody& r) {
                r.mass = 1.0f + static_cast<float>(i % 3);
                if (i % 9 == 0) r.velocity = {static_cast<float>(i % 5) - 2.0f, 3.0f, -4.0f};
            });
            bodies.push_back(&g);
        }
        for (int i = 0; i < 4; ++i) {
            GameObject& g = GameObject::Create("bar" + std::to_string(i));
            g.GetTransform().SetPosition(
                {-12.0f, 0.35f + 0.5f * static_cast<float>(i), 6.5f + 1.6f * static_cast<float>(i)});
            g.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.3f, 0.3f, 2.5f}; });
            bars.push_back(&g.AddComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; }));
            bodies.push_back(&g);
        }
        return bodies;
    };
    auto move = [&](int) {
        for (Rigidbody* bar : bars)
            bar->MovePosition(bar->GetTransform().GetPosition() + glm::vec3(4.0f * kStep, 0, 0));
    };
    return Simulate(threads, {60, 1, 60}, 120, build, move);
}

// Blocks of boxes standing apart (each its own island), a kinematic bar pressed into each
// pair of neighbours and swinging, so that each bar is met by two islands at once.
Outcome Blocks(int threads) {
    constexpr int kBlocks = 24;
    constexpr float kApart = 3.0f;
    std::vector<Rigidbody*> bars;
    auto build = [&] {
        std::vector<GameObject*> bodies;
        for (int block = 0; block < kBlocks; ++block)
            for (int i = 0; i < 27; ++i) {
                GameObject& g = GameObject::Create("box");
                const glm::vec3 at{static_cast<float>(block) * kApart + static_cast<float>(i % 3) * 0.52f,
                                   0.26f + static_cast<float>(i / 9) * 0.52f,
                                   static_cast<float>((i / 3) % 3) * 0.52f};
                g.GetTransform().SetPosition(at);
                g.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.5f, 0.5f, 0.5f}; });
                g.AddComponent<Rigidbody>();
                bodies.push_back(&g);
            }
        for (int i = 0; i + 1 < kBlocks; i += 2) {
            GameObject& g = GameObject::Create("bar");
            // From inside one block's last column to inside the next one's first.
            g.GetTransform().SetPosition({static_cast<float>(i) * kApart + 2.0f, 0.2f, 0.52f});
            g.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {2.6f, 0.3f, 0.3f}; });
            bars.push_back(&g.AddComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; }));
            bodies.push_back(&g);
        }
        return bodies;
    };
    auto move = [&](int step) {
        const float swing = 0.6f * std::sin(static_cast<float>(step) * 0.15f);
        for (Rigidbody* bar : bars) {
            glm::vec3 p = bar->GetTransform().GetPosition();
            p.z = 0.52f + swing;
            bar->MovePosition(p);
        }
    };
    return Simulate(threads, {200, 1, 20}, 100, build, move);
}

int Differing(const Outcome& a, const Outcome& b) {
    int differ = 0;
    for (size_t i = 0; i < a.positions.size(); ++i)
        differ += std::memcmp(&a.positions[i], &b.positions[i], sizeof(glm::vec3)) != 0 ||
                  std::memcmp(&a.rotations[i], &b.rotations[i], sizeof(glm::quat)) != 0;
    return differ;
}

TEST(ParallelStepTest, SeveralThreadsStepExactlyAsOne) {
    const Outcome one = Pile(1);
    EXPECT_EQ(one.parallelSteps, 0);
    EXPECT_EQ(one.parallelSolves, 0);
    for (int threads : {2, 4}) {
        const Outcome many = Pile(threads);
        // Enough pairs that nearly every step's contact tests do run on the pool.
        EXPECT_GT(many.parallelSteps, 100) << threads;
        EXPECT_GT(many.parallelSolves, 60) << threads << ": islands solved on the pool";
        EXPECT_EQ(many.contacts, one.contacts) << threads;
        ASSERT_EQ(many.positions.size(), one.positions.size());
        EXPECT_EQ(Differing(one, many), 0) << threads << " threads: bodies not bit-identical to one thread's";
    }
}

TEST(ParallelStepTest, IslandsSharingAKinematicBodyStepExactlyAsOnOneThread) {
    const Outcome one = Blocks(1);
    for (int threads : {2, 4}) {
        const Outcome many = Blocks(threads);
        EXPECT_GT(many.parallelSolves, 50) << threads;
        EXPECT_EQ(many.contacts, one.contacts) << threads;
        ASSERT_EQ(many.positions.size(), one.positions.size());
        EXPECT_EQ(Differing(one, many), 0) << threads << " threads: bodies not bit-identical to one thread's";
    }
}

} // namespace
} // namespace eng::test
