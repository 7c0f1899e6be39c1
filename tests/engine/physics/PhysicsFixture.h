/*
 * Writes the shared physics settings before each test and keeps alive the world in which the
 * test's objects live. The builder helpers take no world argument: they go through
 * GameObject::Create while the fixture's world member exists. Steps then runs frames as long as
 * the fixed step, and a ContactLog added to an object collects what it is told during them. Layer
 * collisions are reset on the way out as well, so changes a test makes to them do not outlast it.
 */
#pragma once
// A world on a 50 Hz physics step with every layer colliding, gravity (0, -9.81, 0), and
// helpers to build bodies and to record contact notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng::test {

inline constexpr float kStep = 0.02f;

// Records every contact-begin notification its object receives.
class ContactLog : public Component {
public:
    struct Entry {
        std::string other;
        int64_t step;
        bool trigger;
    };
    // In order of arrival and never cleared here, so an object met twice appears twice.
    std::vector<Entry> entries;
    void OnCollisionEnter(const Collision& c) override {
        entries.push_back({c.collider->GetGameObject().GetName(), Time::FixedStepCount(), false});
        last = c;
    }
    void OnTriggerEnter(Collider& other) override {
        entries.push_back({other.GetGameObject().GetName(), Time::FixedStepCount(), true});
    }
    // Collisions and triggers are counted together, and so are objects that share a name.
    int Count(const std::string& other) const {
        int n = 0;
        for (const Entry& e : entries) n += e.other == other;
        return n;
    }
    // Only solid contacts write this; a trigger adds an entry and leaves the previous collision in
    // place.
    Collision last;
};

class PhysicsTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the world already exists when the settings
    // are written.
    PhysicsTest() {
        Physics::ResetLayerCollisions();
        Physics::SetGravity({0.0f, -9.81f, 0.0f});
        Physics::SetQueriesHitTriggers(false);
        Time::SetFixedDeltaTime(kStep);
    }
    ~PhysicsTest() override { Physics::ResetLayerCollisions(); }

    // Frames of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }

    // The box is 1 thick and centred half a unit below topY, which puts its upper face at topY:
    // for 0 it spans -1 to 0.
    GameObject& Ground(float topY = 0.0f, int layer = 0) {
        GameObject& g = GameObject::Create("ground");
        g.SetLayer(layer);
        g.GetTransform().SetPosition({0.0f, topY - 0.5f, 0.0f});
        g.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {200.0f, 1.0f, 200.0f}; });
        return g;
    }

    GameObject& Ball(const std::string& name, const glm::vec3& at, float radius = 0.5f, float mass = 1.0f) {
        GameObject& g = GameObject::Create(name);
        g.GetTransform().SetPosition(at);
        g.AddComponent<SphereCollider>([&](SphereCollider& s) { s.radius = radius; });
        g.AddComponent<Rigidbody>([&](Rigidbody& r) { r.mass = mass; });
        return g;
    }

    GameObject& KinematicBox(const std::string& name, const glm::vec3& at, const glm::vec3& size,
                             int layer = 0) {
        GameObject& g = GameObject::Create(name);
        g.SetLayer(layer);
        g.GetTransform().SetPosition(at);
        g.AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
        g.AddComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
        return g;
    }

    World world;
};

} // namespace eng::test
