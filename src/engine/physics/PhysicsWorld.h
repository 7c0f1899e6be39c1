#pragma once
// The rigid-body simulation of one World, on Bullet: created by the first physics
// component enabled in a World, added to it as a system, and destroyed with it (a new World
// always starts with a fresh simulation).
//
// Each engine physics step (World's fixed step) runs, in order:
//   1. changes made since the last step are picked up: components enabled or disabled,
//      collider and rigid-body fields, layers, the project's layer matrix and gravity;
//   2. transforms are pushed to the bodies: kinematic bodies follow theirs (sweeping from
//      their last pose, so Bullet sees their velocity), dynamic bodies whose transform was
//      moved by hand are teleported; constant forces and pending forces are applied;
//   3. kinematic bodies that nothing could touch are parked (see below);
//   4. one Bullet step of exactly the engine's fixed step;
//   5. dynamic bodies write their transforms (parents before children) and velocities.
// Then, in AfterFixedStep, the contact pairs that began touching during this step are
// reported: OnCollisionEnter / OnTriggerEnter go to every component of the collider's
// object and, when the collider sits below its rigid body's object, of that object too.
// Interpolated bodies write their transforms in Update, once per frame.
//
// Contacts are reported for every pair the layer matrix lets collide where at least one
// side is dynamic, or both are kinematic (a carried fist touching an animated ragdoll bone),
// or one is a trigger; static and kinematic colliders do not report touching each other.
//
// Parking. A kinematic body that no dynamic body or trigger it may touch (on a layer its
// layer collides with) is within reach of this step is taken out of Bullet's world: it costs
// no broadphase update and no pass of Bullet's step, so the animated bones of thousands of
// living units cost little more than reading their poses. It comes back on the step one
// comes within reach, from its last pose, so contacts begin on the same step as without
// parking; queries find parked bodies where their transforms put them. A body whose joint is
// in effect is never parked. Two kinematic bodies within reach of each other (a carried fist
// at an enemy's bone) stay where they are: while parking is on, the world tests such pairs
// itself with Bullet's algorithms instead of its broadphase, and their contacts are reported
// as any other.
// NOTE: while a body is parked, changes to its colliders' fields and to its layer are
// noticed within 16 steps (and on the step after it comes back); enabling, disabling and
// isKinematic / detectCollisions take effect at the next step as always.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"

namespace eng {

class CharacterJoint;
class Collider;
class ConstantForce;
class HingeJoint;
class Joint;
class Rigidbody;

// Counts of the last physics step, for tests, benchmarks and the developer overlay.
struct PhysicsStats {
    int rigidbodies = 0;
    int staticColliders = 0;
    int kinematicActive = 0;          // kinematic bodies in the broadphase this step
    int kinematicParked = 0;          // kinematic bodies kept out of it
    int kinematicPairs = 0;           // pairs of kinematic bodies the world tested itself this step
    int touchingPairs = 0;            // collider pairs in contact after the step
    int broadphasePairs = 0;          // overlapping bounding boxes the broadphase kept after the step
    int contactManifolds = 0;         // body pairs Bullet tested closely in the step
    int64_t parallelContactSteps = 0; // steps whose contact tests ran on the worker pool
    int64_t parallelSolverSteps = 0;  // steps whose constraint islands were solved on the pool
    int bodiesBuilt = 0; // bodies built or rebuilt for this step (new, or a setting or size changed)
    int64_t steps = 0;
    double bulletSeconds = 0; // wall time spent inside Bullet's own step, over all steps so far
};

class PhysicsWorld final : public IWorldSystem {
public:
    // The simulation of the current World, created and added to it on first use.
    static PhysicsWorld& Get();
    // The simulation of the current World, or null when it has none.
    static PhysicsWorld* Find();
    // The simulation with this serial, or null once it is gone (components keep serials,
    // never pointers, to the world that holds their body).
    static PhysicsWorld* Resolve(uint64_t serial);

    ~PhysicsWorld() override;

    uint64_t Serial() const { return _serial; }
    const PhysicsStats& Stats() const { return _stats; }
    // Parking of out-of-reach kinematic bodies (on by default); off keeps every kinematic
    // body in the broadphase, which is slower and otherwise gives the same results.
    void SetKinematicParking(bool enabled);
    bool KinematicParking() const;
    // Takes every body and joint out of Bullet's world and puts them back, in record order,
    // on a new broadphase: from here the simulation steps as a new world holding the same
    // bodies would, whatever was added, removed or stepped before (a battle started after
    // minutes of menus or a scene load plays as one started at once). Contacts in progress
    // are found again at the next step.
    void Renew();

    int Order() const override { return 100; }
    void FixedStep(float fixedDeltaTime) override;
    void AfterFixedStep() override;
    void Update() override;
    void Shutdown() override;

    // ---- used by the physics components and queries ----
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(ConstantForce& force);
    void Unregister(ConstantForce& force);
    void Register(Joint& joint);
    void Unregister(Joint& joint);
    // A structural setting of the body changed (isKinematic, detectCollisions).
    void SettingChanged(Rigidbody& body);
    Rigidbody* AttachedRigidbody(const Collider& collider) const;
    void SetPose(Rigidbody& body, const glm::vec3* position, const glm::quat* rotation, bool sweep);
    // The pose the simulation holds for the body's object; false when that is its transform's.
    bool SimulatedPose(const Rigidbody& body, glm::vec3& position, glm::quat& rotation) const;
    glm::vec3 WorldCenterOfMass(const Rigidbody& body) const;
    void AddForce(Rigidbody& body, const glm::vec3& force, const glm::vec3* atPosition, int mode);
    void AddTorque(Rigidbody& body, const glm::vec3& torque, int mode);
    bool IsSleeping(const Rigidbody& body) const;
    bool IsParked(const Rigidbody& body) const;
    void Sleep(Rigidbody& body);
    void WakeUp(Rigidbody& body);
    float HingeAngle(const HingeJoint& joint) const;
    void SyncTransforms();

    // Opaque state behind the queries (Physics.cpp).
    struct Impl;
    Impl& Internal() { return *_impl; }

private:
    PhysicsWorld(World& world, uint64_t serial);

    std::unique_ptr<Impl> _impl;
    World* _world;
    uint64_t _serial;
    PhysicsStats _stats;
};

} // namespace eng
