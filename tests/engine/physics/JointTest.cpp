// Ragdoll joints: limits measured from the rest pose with the documented signs, and a
// ten-body ragdoll that collapses onto the ground without stretching or sinking.
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "PhysicsFixture.h"
#include "engine/math/MathUtil.h"

namespace eng::test {
namespace {

// The angle in degrees of q's turn about `axis`, and how far q swings `axis` away.
float TwistDegrees(const glm::quat& q, const glm::vec3& axis) {
    const glm::vec3 v(q.x, q.y, q.z);
    const glm::vec3 p = axis * glm::dot(v, axis);
    glm::quat twist(q.w, p.x, p.y, p.z);
    if (glm::length(twist) < 1e-9f) return 0.0f;
    twist = glm::normalize(twist);
    float angle = 2.0f * std::atan2(glm::dot(glm::vec3(twist.x, twist.y, twist.z), axis), twist.w);
    if (angle > kPi) angle -= 2 * kPi;
    if (angle < -kPi) angle += 2 * kPi;
    return glm::degrees(angle);
}

float SwingDegrees(const glm::quat& q, const glm::vec3& axis) {
    return glm::degrees(std::acos(std::clamp(glm::dot(q * axis, axis), -1.0f, 1.0f)));
}

class JointTest : public PhysicsTest {
protected:
    GameObject& Capsule(const std::string& name, const glm::vec3& at, float length, bool kinematic = false) {
        GameObject& g = GameObject::Create(name);
        g.GetTransform().SetPosition(at);
        g.AddComponent<CapsuleCollider>([&](CapsuleCollider& c) {
            c.direction = 0;
            c.radius = 0.08f;
            c.height = length;
        });
        g.AddComponent<Rigidbody>([&](Rigidbody& r) {
            r.isKinematic = kinematic;
            r.mass = 2.0f;
            r.angularDrag = 0.5f;
        });
        return g;
    }
};

TEST_F(JointTest, HingeLimitsFollowTheAngleSign) {
    struct Case {
        float min, max, expected;
    };
    // A bar hinged at its left end on Z: gravity turns it by a negative angle (X toward -Y).
    for (const Case& c : {Case{-60, 0, -60}, Case{0, 60, 0}, Case{-30, 30, -30}}) {
        GameObject& post = KinematicBox("post", {0, 5, 0}, {0.1f, 0.1f, 0.1f});
        GameObject& bar = Capsule("bar", {0.5f, 5, 0}, 0.8f);
        auto& hinge = bar.AddComponent<HingeJoint>([&](HingeJoint& h) {
            h.connectedBody = post.GetComponent<Rigidbody>();
            h.anchor = {-0.5f, 0, 0};
            h.axis = {0, 0, 1};
            h.useLimits = true;
            h.limits = {c.min, c.max};
        });
        Steps(150);
        const float turned = TwistDegrees(bar.GetTransform().GetRotation(), {0, 0, 1});
        EXPECT_NEAR(turned, c.expected, 3.0f) << c.min << ".." << c.max;
        EXPECT_NEAR(hinge.GetAngle(), turned, 0.5f);
        EXPECT_NEAR(SwingDegrees(bar.GetTransform().GetRotation(), {0, 0, 1}), 0.0f, 1.0f);
        // The pivot stays on the post.
        const glm::vec3 pivot = bar.GetTransform().TransformPoint({-0.5f, 0, 0});
        EXPECT_LT(glm::distance(pivot, glm::vec3(0, 5, 0)), 0.01f);
        world.DestroyImmediate(bar);
        world.DestroyImmediate(post);
    }
}

TEST_F(JointTest, CharacterJointTwistAndSwingStayWithinTheirLimits) {
    struct Case {
        glm::vec3 torque;
        float twist; // expected twist about the joint axis (X)
        float swing; // expected swing of the axis
    };
    for (const Case& c : {Case{{0.05f, 0, 0}, 50, 0}, Case{{-0.05f, 0, 0}, -10, 0}, Case{{0, 2, 0}, 0, 25},
                          Case{{0.2f, 0, 0}, 50, 0}, Case{{-0.2f, 0, 0}, -10, 0}}) {
        GameObject& post = KinematicBox("post", {0, 5, 0}, {0.1f, 0.1f, 0.1f});
        GameObject& arm = Capsule("arm", {0.5f, 5, 0}, 0.8f);
        auto& rb = *arm.GetComponent<Rigidbody>();
        rb.useGravity = false;
        arm.AddComponent<CharacterJoint>([&](CharacterJoint& j) {
            j.connectedBody = post.GetComponent<Rigidbody>();
            j.anchor = {-0.5f, 0, 0};
            j.axis = {1, 0, 0};
            j.swingAxis = {0, 1, 0};
            j.lowTwistLimit = -10;
            j.highTwistLimit = 50;
            j.swing1Limit = 25;
            j.swing2Limit = 25;
        });
        for (int i = 0; i < 150; ++i) {
            rb.AddTorque(c.torque);
            Steps(1);
        }
        const glm::quat q = arm.GetTransform().GetRotation();
        EXPECT_NEAR(TwistDegrees(q, {1, 0, 0}), c.twist, 4.0f) << c.torque.x << "," << c.torque.y;
        EXPECT_NEAR(SwingDegrees(q, {1, 0, 0}), c.swing, 4.0f) << c.torque.x << "," << c.torque.y;
        world.DestroyImmediate(arm);
        world.DestroyImmediate(post);
    }
}

// A ten-body ragdoll (pelvis, chest, head, two arms of two parts, two legs of two parts),
// kinematic while "alive", then let go above the ground as a dying unit is.
TEST_F(JointTest, DroppedRagdollComesToRestOnTheGroundWithinItsLimits) {
    Ground();
    struct Part {
        const char* name;
        int parent;
        glm::vec3 at;   // centre
        glm::vec3 axis; // along the part, from its joint
        float length;
        bool hinge;
    };
    const float h = 1.5f;
    const Part parts[] = {
        {"pelvis", -1, {0, h, 0}, {1, 0, 0}, 0.3f, false},
        {"chest", 0, {0, h + 0.35f, 0}, {0, 1, 0}, 0.4f, false},
        {"head", 1, {0, h + 0.75f, 0}, {0, 1, 0}, 0.25f, false},
        {"upper arm L", 1, {-0.35f, h + 0.45f, 0}, {-1, 0, 0}, 0.3f, false},
        {"fore arm L", 3, {-0.7f, h + 0.45f, 0}, {-1, 0, 0}, 0.3f, true},
        {"upper arm R", 1, {0.35f, h + 0.45f, 0}, {1, 0, 0}, 0.3f, false},
        {"fore arm R", 5, {0.7f, h + 0.45f, 0}, {1, 0, 0}, 0.3f, true},
        {"thigh L", 0, {-0.15f, h - 0.3f, 0}, {0, -1, 0}, 0.4f, false},
        {"shin L", 7, {-0.15f, h - 0.75f, 0}, {0, -1, 0}, 0.4f, true},
        {"thigh R", 0, {0.15f, h - 0.3f, 0}, {0, -1, 0}, 0.4f, false},
    };
    std::vector<GameObject*> bodies;
    std::vector<Joint*> joints;
    for (const Part& p : parts) {
        GameObject& g = GameObject::Create(p.name);
        g.GetTransform().SetPosition(p.at);
        // Each part's local X runs along it.
        g.GetTransform().SetRotation(glm::rotation(glm::vec3(1, 0, 0), glm::normalize(p.axis)));
        g.AddComponent<CapsuleCollider>([&](CapsuleCollider& c) {
            c.direction = 0;
            c.radius = 0.07f;
            c.height = p.length;
        });
        g.AddComponent<Rigidbody>([](Rigidbody& r) {
            r.isKinematic = true;
            r.mass = 3.0f;
            r.angularDrag = 0.5f;
        });
        bodies.push_back(&g);
        if (p.parent < 0) continue;
        auto configure = [&](Joint& j) {
            j.connectedBody = bodies[static_cast<size_t>(p.parent)]->GetComponent<Rigidbody>();
            j.anchor = {-p.length / 2 - 0.02f, 0, 0};
            j.axis = {1, 0, 0};
        };
        if (p.hinge) {
            joints.push_back(&g.AddComponent<HingeJoint>([&](HingeJoint& j) {
                configure(j);
                j.axis = {0, 0, 1};
                j.useLimits = true;
                j.limits = {0, 110};
            }));
        } else {
            joints.push_back(&g.AddComponent<CharacterJoint>([&](CharacterJoint& j) {
                configure(j);
                j.lowTwistLimit = -20;
                j.highTwistLimit = 20;
                j.swing1Limit = 40;
                j.swing2Limit = 40;
            }));
        }
    }
    // Alive: the bones are kinematic and follow their transforms; the joints wait.
    Steps(5);
    EXPECT_EQ(PhysicsWorld::Get().Stats().kinematicParked + PhysicsWorld::Get().Stats().kinematicActive, 10);
    std::vector<glm::quat> rest;
    for (GameObject* g : bodies) rest.push_back(g->GetTransform().GetRotation());
    // Dead: every bone becomes a dynamic ragdoll body, with a push as from a killing blow.
    for (GameObject* g : bodies) {
        auto& rb = *g->GetComponent<Rigidbody>();
        rb.isKinematic = false;
        rb.AddForce({3, 1, 2}, ForceMode::VelocityChange);
    }
    Steps(400);

    for (size_t i = 0; i < bodies.size(); ++i) {
        const Transform& t = bodies[i]->GetTransform();
        const auto* capsule = bodies[i]->GetComponent<CapsuleCollider>();
        for (float end : {-0.5f, 0.5f}) {
            const glm::vec3 tip = t.TransformPoint({end * (capsule->height - 2 * capsule->radius), 0, 0});
            EXPECT_GT(tip.y - capsule->radius, -0.03f) << parts[i].name; // not sunk into the ground
        }
        EXPECT_LT(t.GetPosition().y, 0.6f) << parts[i].name; // collapsed
        EXPECT_LT(glm::length(glm::vec2(t.GetPosition().x, t.GetPosition().z)), 6.0f)
            << parts[i].name; // not flung
        EXPECT_LT(glm::length(bodies[i]->GetComponent<Rigidbody>()->velocity), 0.05f) << parts[i].name;
    }
    for (size_t k = 0; k < joints.size(); ++k) {
        const Joint& j = *joints[k];
        const size_t child = k + 1;
        const Transform& a = bodies[child]->GetTransform();
        const Transform& b = bodies[static_cast<size_t>(parts[child].parent)]->GetTransform();
        // Not stretched: the anchor seen from both bodies is still one point.
        EXPECT_LT(glm::distance(a.TransformPoint(j.anchor), b.TransformPoint(j.connectedAnchor)), 0.03f)
            << parts[child].name;
        // Within limits, measured from the rest pose, in the child's frame.
        const size_t parent = static_cast<size_t>(parts[child].parent);
        const glm::quat relative = glm::inverse(glm::inverse(rest[parent]) * rest[child]) *
                                   (glm::inverse(b.GetRotation()) * a.GetRotation());
        if (parts[child].hinge) {
            const float angle = TwistDegrees(relative, {0, 0, 1});
            EXPECT_GE(angle, -4.0f) << parts[child].name;
            EXPECT_LE(angle, 114.0f) << parts[child].name;
            EXPECT_LT(SwingDegrees(relative, {0, 0, 1}), 4.0f) << parts[child].name;
        } else {
            EXPECT_LE(std::abs(TwistDegrees(relative, {1, 0, 0})), 24.0f) << parts[child].name;
            EXPECT_LE(SwingDegrees(relative, {1, 0, 0}), 44.0f) << parts[child].name;
        }
    }
}

} // namespace
} // namespace eng::test
