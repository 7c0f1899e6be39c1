// The worker pool takes part in the physics step (contact tests, bounding boxes); a step on
// several threads must give exactly what one thread gives.
#include <gtest/gtest.h>

#include <cstring>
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
    int64_t parallelSteps = 0;
};

// A pile of mixed bodies (spheres, boxes, capsules, two-part compounds) dropped on a box
// floor and a triangle ramp, some thrown sideways, so contacts start and end all the time.
Outcome Pile(int threads) {
    WorkerPool::Shared().SetThreads(threads);
    Outcome out;
    {
        World world;
        Physics::ResetLayerCollisions();
        Physics::SetGravity({0.0f, -9.81f, 0.0f});
        Time::SetFixedDeltaTime(kStep);
        GameObject& floor = GameObject::Create("floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {60, 1, 60}; });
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
            case 0: g.AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.4f; }); break;
            case 1: g.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.7f, 0.5f, 0.6f}; }); break;
            case 2: g.AddComponent<CapsuleCollider>([](CapsuleCollider& c) { c.radius = 0.3f; c.height = 1.2f; }); break;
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
        for (int step = 0; step < 120; ++step) {
            world.Frame(kStep);
            out.parallelSteps = PhysicsWorld::Get().Stats().parallelContactSteps;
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

TEST(ParallelStepTest, SeveralThreadsStepExactlyAsOne) {
    const Outcome one = Pile(1);
    EXPECT_EQ(one.parallelSteps, 0);
    for (int threads : {2, 4}) {
        const Outcome many = Pile(threads);
        // Enough pairs that nearly every step's contact tests do run on the pool.
        EXPECT_GT(many.parallelSteps, 100) << threads;
        EXPECT_EQ(many.contacts, one.contacts) << threads;
        ASSERT_EQ(many.positions.size(), one.positions.size());
        int differ = 0;
        for (size_t i = 0; i < one.positions.size(); ++i)
            differ += std::memcmp(&one.positions[i], &many.positions[i], sizeof(glm::vec3)) != 0 ||
                      std::memcmp(&one.rotations[i], &many.rotations[i], sizeof(glm::quat)) != 0;
        EXPECT_EQ(differ, 0) << threads << " threads: bodies not bit-identical to one thread's";
    }
}

} // namespace
} // namespace eng::test
