// Rigid bodies against hand-computed motion: gravity, impulses, forces, the kinematic
// switch, time scale 0, transform sync both ways, interpolation, freezing and sleep.
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/ConstantForce.h"

namespace eng::test {
namespace {

// Checks each axis on its own, so a failure shows which component is off. The tolerance is
// absolute, not relative, and passing 0 demands equal values.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Semi-implicit Euler from rest under gravity g: after n steps of dt,
// v = g n dt and the height dropped is g dt² n (n + 1) / 2.
float FallVelocity(int n) { return -9.81f * kStep * static_cast<float>(n); }
// Position moves by the velocity already updated in the same step, so step k drops g dt² k. For n
// = 10 the drops add up to 55 g dt².
float FallHeight(float y0, int n) {
    return y0 - 9.81f * kStep * kStep * static_cast<float>(n * (n + 1)) / 2.0f;
}

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FallsUnderGravityStepByStepAndWritesItsTransform) {
    GameObject& ball = Ball("ball", {0, 10, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    // These are totals since the start, not increments: 1 step, then 9 more, then 15 more. The
    // loop relies on the fixed step count being 0 when the test begins.
    for (int n : {1, 10, 25}) {
        while (Time::FixedStepCount() < n) Steps(1);
        EXPECT_NEAR(rb.velocity.y, FallVelocity(n), 1e-4f) << n;
        EXPECT_NEAR(ball.GetTransform().GetPosition().y, FallHeight(10, n), 1e-4f) << n;
        EXPECT_NEAR(rb.GetPosition().y, FallHeight(10, n), 1e-4f) << n;
    }
}

TEST_F(RigidbodyTest, GravityAndUseGravityChangesApplyAtTheNextStep) {
    GameObject& ball = Ball("ball", {0, 10, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    Steps(5);
    // Replaces the whole vector. The y velocity stops growing and keeps what the first five steps
    // gave it, while x starts from 0 and gains 2 dt per step.
    Physics::SetGravity({2, 0, 0});
    Steps(5);
    ExpectVec(rb.velocity, {2 * 5 * kStep, FallVelocity(5), 0});
    // With no force left the velocity has to hold for five more steps, so damping would show up
    // here too.
    rb.useGravity = false;
    Steps(5);
    ExpectVec(rb.velocity, {2 * 5 * kStep, FallVelocity(5), 0});
}

TEST_F(RigidbodyTest, ImpulsesChangeVelocityByImpulseOverMass) {
    struct Case {
        ForceMode mode;
        float mass;
        glm::vec3 arg;
        glm::vec3 expectedChange;
    };
    // An impulse is divided by the mass: 3 / 0.5 = 6, but 3 / 4 = 0.75. The last case keeps the
    // mass of 4 and must still add the argument unchanged.
    const Case cases[] = {
        {ForceMode::Impulse, 0.5f, {3, 0, 6}, {6, 0, 12}},
        {ForceMode::Impulse, 4.0f, {3, 0, 6}, {0.75f, 0, 1.5f}},
        {ForceMode::VelocityChange, 4.0f, {3, 0, 6}, {3, 0, 6}},
    };
    for (const Case& c : cases) {
        GameObject& g = Ball("b", {0, 5, 0}, 0.5f, c.mass);
        auto& rb = *g.GetComponent<Rigidbody>();
        rb.useGravity = false;
        rb.velocity = {1, 2, 3};
        // The velocity was written before the body's first step, and that step must not lose it.
        Steps(1);
        ExpectVec(rb.velocity, {1, 2, 3});
        rb.AddForce(c.arg, c.mode);
        ExpectVec(rb.velocity, glm::vec3(1, 2, 3) + c.expectedChange); // at once
        Steps(1);
        ExpectVec(rb.velocity, glm::vec3(1, 2, 3) + c.expectedChange);
        // The knock-back of a hit: stop, then push.
        rb.velocity = glm::vec3(0.0f);
        // No step runs between the write and the push, so the push has to build on the zero just
        // written. In the first case the result is {6, 0, 12}; adding to the earlier {7, 2, 15}
        // would give {13, 2, 27}.
        rb.AddForce(c.arg, c.mode);
        ExpectVec(rb.velocity, c.expectedChange);
        // Each case puts its ball in the same place, so the old one must be gone, and a step
        // taken, before the next is made.
        world.Destroy(g);
        Steps(1);
    }
}

TEST_F(RigidbodyTest, ForcesActOverTheNextStepOnly) {
    GameObject& g = Ball("b", {0, 5, 0}, 0.5f, 2.0f);
    auto& rb = *g.GetComponent<Rigidbody>();
    rb.useGravity = false;
    Steps(1);
    rb.AddForce({10, 0, 0}, ForceMode::Force);       // a = 5
    rb.AddForce({0, 0, 1}, ForceMode::Acceleration); // a = 1 whatever the mass
    Steps(1);
    // Both requests are summed before the step: 10 / 2 = 5 along x from the force, and 1 along z
    // from the acceleration.
    ExpectVec(rb.velocity, {5 * kStep, 0, 1 * kStep});
    // Three steps without a new request leave the velocity alone, so forces are used up by the
    // step that applies them.
    Steps(3);
    ExpectVec(rb.velocity, {5 * kStep, 0, 1 * kStep});
}

TEST_F(RigidbodyTest, ConstantForceActsEveryStep) {
    GameObject& g = Ball("b", {0, 5, 0}, 0.5f, 2.0f);
    // At mass 2 the upward force equals the weight, and 4 / 2 = 2 is left as acceleration along z.
    // Ten steps make that 20 dt.
    g.AddComponent<ConstantForce>([](ConstantForce& f) { f.force = {0, 2 * 9.81f, 4}; }); // cancels gravity
    Steps(10);
    const auto& rb = *g.GetComponent<Rigidbody>();
    ExpectVec(rb.velocity, {0, 0, 2 * kStep * 10});
    // The y velocity was held at 0 until now, so a single step of gravity is all that may show
    // afterwards.
    g.GetComponent<ConstantForce>()->SetEnabled(false);
    Steps(1);
    EXPECT_NEAR(rb.velocity.y, -9.81f * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicSwitchStopsAndRestartsTheSimulation) {
    GameObject& ball = Ball("ball", {0, 10, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    Steps(10);
    rb.isKinematic = true;
    // One step lets the switch take effect before the resting position is sampled.
    Steps(1);
    const glm::vec3 held = ball.GetTransform().GetPosition();
    Steps(20);
    ExpectVec(ball.GetTransform().GetPosition(), held);
    ExpectVec(rb.velocity, glm::vec3(0.0f));
    rb.AddForce({0, 100, 0}, ForceMode::Impulse); // no effect on a kinematic body
    ball.GetTransform().SetPosition({3, 20, 0});  // it follows its transform instead
    Steps(1);
    ExpectVec(rb.GetPosition(), {3, 20, 0});

    rb.isKinematic = false; // falls again from where it is, from rest
    Steps(5);
    // Starting from rest also shows that the impulse given while kinematic was dropped, not kept
    // for later: it would have added a large upward speed.
    EXPECT_NEAR(rb.velocity.y, FallVelocity(5), 1e-4f);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, FallHeight(20, 5), 1e-4f);
}

TEST_F(RigidbodyTest, BoneSwitchedToDynamicTakesAPushGivenAtOnce) {
    // A living unit's bone: kinematic and parked, nothing near it.
    GameObject& bone = KinematicBox("bone", {0, 1, 0}, {0.2f, 0.2f, 0.2f});
    auto& rb = *bone.GetComponent<Rigidbody>();
    rb.mass = 2.0f;
    Steps(3);
    // Makes sure the bone really is parked first, because waking from that state is what the rest
    // of the test is about.
    ASSERT_EQ(PhysicsWorld::Get().Stats().kinematicParked, 1);
    // The killing blow: the ragdoll goes limp and every part is knocked away in the same call.
    rb.isKinematic = false;
    // No step separates this from the switch above, so the body must accept impulses as soon as
    // the flag is cleared. The change is 4 / 2 = 2, readable at once.
    rb.AddForce({4, 0, 0}, ForceMode::Impulse);
    ExpectVec(rb.velocity, {2, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb.velocity.x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity.y, FallVelocity(1), 1e-4f);
    EXPECT_NEAR(bone.GetTransform().GetPosition().x, 2.0f * kStep, 1e-4f);
    EXPECT_EQ(PhysicsWorld::Get().Stats().kinematicParked, 0);
}

TEST_F(RigidbodyTest, TimeScaleZeroTakesNoStepAndNothingMoves) {
    GameObject& ball = Ball("ball", {0, 10, 0});
    Steps(5);
    const glm::vec3 at = ball.GetTransform().GetPosition();
    const glm::vec3 v = ball.GetComponent<Rigidbody>()->velocity;
    const int64_t steps = PhysicsWorld::Get().Stats().steps;
    Time::SetTimeScale(0.0f);
    // Thirty frames of 1/60 s are half a second of real time, many steps' worth at normal scale.
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(PhysicsWorld::Get().Stats().steps, steps);
    // A tolerance of 0 rules out even a tiny drift.
    ExpectVec(ball.GetTransform().GetPosition(), at, 0.0f);
    ExpectVec(ball.GetComponent<Rigidbody>()->velocity, v, 0.0f);
    Time::SetTimeScale(1.0f);
    Steps(1);
    // Exactly one more step: the half second spent at scale 0 is not made up for afterwards.
    EXPECT_EQ(PhysicsWorld::Get().Stats().steps, steps + 1);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsADynamicBodyKeepingItsVelocity) {
    GameObject& ball = Ball("ball", {0, 10, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.useGravity = false;
    rb.velocity = {1, 0, 0};
    Steps(3);
    ball.GetTransform().SetPosition({-5, 2, 7});
    Steps(1);
    // The step starts from the new position and then adds one step of motion at speed 1. The jump
    // itself must not be turned into velocity.
    ExpectVec(ball.GetTransform().GetPosition(), {-5 + kStep, 2, 7});
    ExpectVec(rb.velocity, {1, 0, 0});

    // The same through the body, which moves both at once.
    rb.SetPosition({1, 1, 1});
    rb.SetRotation(QuatFromEuler({0, 90, 0}));
    // Read before any step runs, so SetPosition has to write the transform itself.
    ExpectVec(ball.GetTransform().GetPosition(), {1, 1, 1});
    Steps(1);
    // The motion is still along world x although the body was turned by 90 degrees, because
    // velocity is in world space and turning the body does not turn it.
    ExpectVec(rb.GetPosition(), {1 + kStep, 1, 1});
    EXPECT_NEAR(Angle(rb.GetRotation(), QuatFromEuler({0, 90, 0})), 0.0f, 1e-3f);
}

TEST_F(RigidbodyTest, MovePositionPlacesKinematicBodiesUnderATurnedScaledParent) {
    GameObject& container = GameObject::Create("container");
    container.GetTransform().SetPosition({1, 2, 3});
    container.GetTransform().SetRotation(QuatFromEuler({0, 90, 0}));
    // Offset, turn and scale are all set, so mixing up world and local coordinates cannot go
    // unnoticed. World {0, 5, -1} is local {2, 1.5, -0.5} under this parent.
    container.GetTransform().SetLocalScale(glm::vec3(2.0f));
    std::vector<Rigidbody*> parts;
    for (int i = 0; i < 3; ++i) {
        GameObject& part = GameObject::Create("part", &container.GetTransform());
        part.AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.1f; });
        parts.push_back(&part.AddComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; }));
    }
    // The first step brings the bodies into the simulation, so the moves below act on existing
    // ones.
    Steps(1);
    // The last one moves in one call; the others in two.
    for (int i = 0; i < 2; ++i) {
        parts[static_cast<size_t>(i)]->MovePosition({static_cast<float>(i), 5, -1});
        // Must add to the pending position, not replace it. Both targets are reached in the same
        // step.
        parts[static_cast<size_t>(i)]->MoveRotation(QuatFromEuler({30, 0, 0}));
    }
    parts[2]->Move({2, 5, -1}, QuatFromEuler({30, 0, 0}));
    Steps(1);
    for (int i = 0; i < 3; ++i) {
        const Transform& t = parts[static_cast<size_t>(i)]->GetTransform();
        ExpectVec(t.GetPosition(), {static_cast<float>(i), 5, -1});
        EXPECT_NEAR(Angle(t.GetRotation(), QuatFromEuler({30, 0, 0})), 0.0f, 1e-2f);
        RaycastHit hit;
        // A downward ray shows that the collider moved along with the transform. The parts stand 1
        // apart with a radius of 0.1 scaled by 2, so a ray cannot hit a neighbour instead.
        EXPECT_TRUE(Physics::Raycast({static_cast<float>(i), 10, -1}, {0, -1, 0}, hit)) << i;
    }
}

TEST_F(RigidbodyTest, KinematicBodyUnderATurningParentIsRebuiltOnlyWhenItsSizeChanges) {
    // A weapon in an animated hand: the hand turns every step, which reads back as a scale
    // a few ulps off the one the collider was built with. That is no change of size.
    for (const glm::vec3 handScale : {glm::vec3(1.0f), glm::vec3(0.5f, 2.0f, 1.25f)}) {
        GameObject& hand = GameObject::Create("hand");
        hand.GetTransform().SetLocalScale(handScale);
        GameObject& blade = GameObject::Create("blade", &hand.GetTransform());
        // Off the hand's origin, so that turning the hand also carries the blade around. The blade
        // has no rotation of its own, so even the uneven hand scale causes no shear.
        blade.GetTransform().SetLocalPosition({0.3f, 0, 0});
        blade.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.1f, 0.8f, 0.1f}; });
        blade.AddComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
        Steps(1);
        // The angle grows by 0.37 radians a step to 14.8, more than two full turns about a slanted
        // axis, which gives many different roundings of the scale.
        for (int i = 1; i <= 40; ++i) {
            hand.GetTransform().SetLocalRotation(
                glm::angleAxis(0.37f * static_cast<float>(i), glm::normalize(glm::vec3(1, 2, 3))));
            hand.GetTransform().SetLocalPosition({0.05f * static_cast<float>(i), 1, 0});
            Steps(1);
            // Counts the bodies built in the latest step, not a running total: it is back at 0
            // after the building step above and reads 1 after each of the two size changes below.
            // The assert ends the test at the first bad step instead of repeating the failure.
            ASSERT_EQ(PhysicsWorld::Get().Stats().bodiesBuilt, 0)
                << "step " << i << ", hand scale x " << handScale.x;
        }
        // Two percent along one axis is already a real change, so whatever margin absorbs rounding
        // has to be smaller than that.
        blade.GetTransform().SetLocalScale({1.02f, 1, 1});
        Steps(1);
        EXPECT_EQ(PhysicsWorld::Get().Stats().bodiesBuilt, 1);
        // The blade's own scale is untouched here. Its world size changes through the parent, and
        // that must count as well.
        hand.GetTransform().SetLocalScale(handScale * 1.5f);
        Steps(1);
        EXPECT_EQ(PhysicsWorld::Get().Stats().bodiesBuilt, 1);
        Destroy(hand);
        Steps(1);
    }
}

TEST_F(RigidbodyTest, ChildrenOfADynamicBodyMoveWithIt) {
    GameObject& ball = Ball("ball", {0, 10, 0});
    GameObject& marker = GameObject::Create("marker", &ball.GetTransform());
    marker.GetTransform().SetLocalPosition({0, 1, 0});
    Steps(10);
    // The marker has no body and is moved only by its parent. The offset of 1 stays vertical
    // because the ball falls without turning.
    EXPECT_NEAR(marker.GetTransform().GetPosition().y, FallHeight(10, 10) + 1, 1e-4f);
}

TEST_F(RigidbodyTest, InterpolationShowsAPoseBetweenTheLastTwoSteps) {
    GameObject& ball = Ball("ball", {0, 10, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.interpolation = RigidbodyInterpolation::Interpolate;
    // Two such frames add up to exactly one step, which fixes where between two poses each frame
    // below lands.
    const float half = kStep / 2;
    world.Frame(half); // no step yet
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 10.0f, 1e-5f);
    world.Frame(half); // step 1; shows step 0's pose
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 10.0f, 1e-4f);
    // The body reports the simulated pose, which is ahead of what the transform shows.
    EXPECT_NEAR(rb.GetPosition().y, FallHeight(10, 1), 1e-4f);
    world.Frame(half); // half-way from step 0 to step 1
    // Half a step is left over, so the two poses are mixed equally: 10 minus half of g dt².
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, (10.0f + FallHeight(10, 1)) / 2, 1e-4f);
    world.Frame(half); // step 2; shows step 1
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, FallHeight(10, 1), 1e-4f);
    // The interpolated transform is not mistaken for a teleport.
    Steps(10);
    // Twelve steps: the two above and these ten.
    EXPECT_NEAR(rb.velocity.y, FallVelocity(12), 1e-4f);

    rb.interpolation = RigidbodyInterpolation::None;
    Steps(1);
    // Thirteen steps in all. A teleport keeps the velocity, so it is the height that would reveal
    // a step begun from a blended pose.
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, FallHeight(10, 13), 1e-4f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    GameObject& box = GameObject::Create("box");
    box.GetTransform().SetPosition({0, 5, 0});
    box.AddComponent<BoxCollider>();
    auto& rb = box.AddComponent<Rigidbody>([](Rigidbody& r) {
        // Gravity stays on, so the frozen y axis has to hold against it in every step.
        r.constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
    });
    Steps(1);
    // The lever arm from the centre is {0.5, 0.5, 0}, so the impulse carries an angular part of
    // {5, -5, 0} that the freeze must swallow. The push along z is not frozen and comes through in
    // full.
    rb.AddForceAtPosition({0, 0, 10}, {0.5f, 5.5f, 0}, ForceMode::Impulse); // off centre: would spin
    Steps(10);
    ExpectVec(rb.angularVelocity, glm::vec3(0.0f));
    EXPECT_NEAR(rb.velocity.z, 10.0f, 1e-4f);
    EXPECT_NEAR(box.GetTransform().GetPosition().y, 5.0f, 1e-5f);
    EXPECT_NEAR(Angle(box.GetTransform().GetRotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-3f);

    rb.constraints = RigidbodyConstraints::None;
    // The box has been sliding along z, so the point of attack is taken from its current position.
    // The spin is read without a step, so lifting the constraints must take effect at once.
    rb.AddForceAtPosition({0, 0, 10}, box.GetTransform().GetPosition() + glm::vec3(0.5f, 0.5f, 0),
                          ForceMode::Impulse);
    EXPECT_GT(glm::length(rb.angularVelocity), 1.0f);
}

TEST_F(RigidbodyTest, RestingBodiesFallAsleepAndWakeWhenPushed) {
    Ground();
    // Placed where it is expected to rest, so it has nothing to fall before it can settle.
    GameObject& ball = Ball("ball", {0, 0.5f, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    Steps(200);
    EXPECT_TRUE(rb.IsSleeping());
    // Wider than elsewhere, because a resting contact may sink in or stand off a little.
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.5f, 0.02f);
    // A push must wake the body by itself, as the next check runs before any step.
    rb.AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb.IsSleeping());
    Steps(1);
    EXPECT_GT(ball.GetTransform().GetPosition().y, 0.55f);
    Steps(250); // about a second in the air, then two at rest
    EXPECT_TRUE(rb.IsSleeping());
    // Both calls are checked without a step in between, so they act at once.
    rb.WakeUp();
    EXPECT_FALSE(rb.IsSleeping());
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    ExpectVec(rb.velocity, glm::vec3(0.0f));
}

// Uses no fixture, because the test has to control when each World begins and ends.
TEST(PhysicsWorldLifetime, EveryWorldGetsAFreshSimulation) {
    uint64_t first = 0;
    {
        World world;
        // A World alone does not start a simulation. It exists only after a frame with a collider
        // in it.
        EXPECT_EQ(PhysicsWorld::Find(), nullptr);
        GameObject::Create("b").AddComponent<SphereCollider>();
        world.Frame(0.02);
        ASSERT_NE(PhysicsWorld::Find(), nullptr);
        // The number is kept, not the pointer, since the simulation ends with its World at the
        // closing brace.
        first = PhysicsWorld::Find()->Serial();
        EXPECT_EQ(PhysicsWorld::Find()->Stats().staticColliders, 1);
    }
    // A number from an ended simulation resolves to null, so a holder can find out that it is
    // stale.
    EXPECT_EQ(PhysicsWorld::Resolve(first), nullptr);
    World world;
    EXPECT_EQ(PhysicsWorld::Find(), nullptr);
    GameObject& ball = GameObject::Create("b");
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    world.Frame(0.02);
    ASSERT_NE(PhysicsWorld::Find(), nullptr);
    // A new number keeps the old one from ever resolving to this simulation.
    EXPECT_NE(PhysicsWorld::Find()->Serial(), first);
    // A collider on an object with a Rigidbody belongs to that body and is not counted as static.
    EXPECT_EQ(PhysicsWorld::Find()->Stats().staticColliders, 0);
    EXPECT_EQ(PhysicsWorld::Find()->Stats().rigidbodies, 1);
}

} // namespace
} // namespace eng::test
