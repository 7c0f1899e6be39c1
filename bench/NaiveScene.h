/*
 * Builds a Bullet world of two facing blocks of units and drives it with motion computed from a
 * clock, the unit's index and its phase, without random input. The constructor places the units,
 * gives each a dynamic capsule and kinematic bone boxes, adds the fists and warms the scene up. A
 * step is then a call of Animate, which advances the clock and writes local poses into arrays,
 * followed by Step, which places the kinematic bodies from those arrays and runs Bullet. Keeping
 * the two apart lets a caller time Step alone.
 */
#pragma once
// The scene both physics benchmarks build, and the naive reference: bare Bullet with each
// unit's capsule and every ragdoll bone as a kinematic body in the broadphase, moved every
// step. battle-bench measures it beside the engine in the same process.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/PhysicsLayers.h"
#include "engine/physics/Physics.h"

namespace bench {

using eng::Physics;

inline constexpr float kStep = 0.02f;
inline constexpr int kWarmupSteps = 50;
inline constexpr int kStepsPerRun = 200;
inline constexpr int kFistsPerSide = 4;
inline constexpr float kSpacing = 1.6f;

// ---------------------------------------------------------------- shared scene description

struct BoneShape {
    glm::vec3 rest; // local position under the unit's root
    // Full edge lengths; the constructor halves them, since btBoxShape takes half extents.
    glm::vec3 size; // box
};

// A humanoid's ten ragdoll bodies, local to the unit's root: the capsule's centre, 0.9
// above the ground.
inline const BoneShape kBones[10] = {
    {{0, 0.0f, 0}, {0.3f, 0.2f, 0.2f}},      // pelvis
    {{0, 0.35f, 0}, {0.35f, 0.35f, 0.2f}},   // chest
    {{0, 0.7f, 0}, {0.2f, 0.2f, 0.2f}},      // head
    {{-0.3f, 0.4f, 0}, {0.25f, 0.1f, 0.1f}}, // upper arms
    {{0.3f, 0.4f, 0}, {0.25f, 0.1f, 0.1f}},
    {{-0.55f, 0.4f, 0}, {0.25f, 0.08f, 0.08f}}, // fore arms
    {{0.55f, 0.4f, 0}, {0.25f, 0.08f, 0.08f}},
    {{-0.12f, -0.4f, 0}, {0.12f, 0.4f, 0.12f}}, // thighs
    {{0.12f, -0.4f, 0}, {0.12f, 0.4f, 0.12f}},
    {{0, 0.2f, 0.12f}, {0.2f, 0.2f, 0.05f}}, // a weapon sheath on the back
};

// The animated-looking motion, like a run cycle: every bone swings (up to 12 cm, about 1.5 m/s)
// and turns (up to 0.6 rad), each on its own phase.
inline glm::vec3 BoneOffset(int bone, float t, float phase) {
    const float a = t * 8.0f + phase + static_cast<float>(bone) * 0.7f;
    return {0.12f * std::sin(a), 0.05f * std::sin(2 * a), 0.12f * std::cos(a)};
}
inline glm::quat BoneTurn(int bone, float t, float phase) {
    const float a = t * 8.0f + phase + static_cast<float>(bone);
    return glm::angleAxis(0.6f * std::sin(a), glm::normalize(glm::vec3(1, 0.3f, 0.2f)));
}

// The AI's steering: every unit runs at 2 m/s on a wide circle, so capsules stay awake and
// jostle their neighbours.
inline glm::vec3 Steer(int unit, float t) {
    // At 2 m/s and 0.8 rad/s the circle has a radius of 2.5 m. The 1.3 rad between neighbouring
    // indices sends them in different directions, which makes them collide.
    const float a = t * 0.8f + static_cast<float>(unit) * 1.3f;
    return {2.0f * std::cos(a), 0.0f, 2.0f * std::sin(a)};
}

struct Layout {
    std::vector<glm::vec3> units; // root positions (capsule centre)
    std::vector<int> sides;
};

// Deals units to the sides in turn and fills each side's block row by row, the sides mirrored
// across x = 0. For n = 10 a side has 5 units in 3 columns; unit 9 is on side 1 with k = 4, so x =
// 0.8 + 1 * 1.6 = 2.4 and z = (1 - 1.5) * 1.6 = -0.8. Both vectors share the unit's index.
inline Layout MakeLayout(int n) {
    Layout l;
    const int perSide = (n + 1) / 2;
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perSide)))));
    for (int i = 0; i < n; ++i) {
        const int side = i % 2;
        const int k = i / 2;
        const float x = (0.8f + static_cast<float>(k % columns) * kSpacing) * (side == 0 ? -1.0f : 1.0f);
        const float z = (static_cast<float>(k / columns) - static_cast<float>(columns) / 2) * kSpacing;
        l.units.push_back({x, 0.9f, z});
        l.sides.push_back(side);
    }
    return l;
}

// A carried fist, local to its unit's root: at the shoulder, punching forward (towards the
// enemy side) and back.
inline glm::vec3 CarriedFist(int hand, int side, float t, float phase) {
    // The half turn between the hands makes them punch alternately.
    const float a = t * 6.0f + phase + static_cast<float>(hand) * 3.14159f;
    // The negative half of the sine is cut off, so the fist rests at 0.25 for half the cycle and
    // reaches 0.6 at most.
    const float reach = 0.25f + 0.35f * std::max(0.0f, std::sin(a));
    return {(side == 0 ? 1.0f : -1.0f) * reach, 0.45f, hand == 0 ? -0.2f : 0.2f};
}

// A fist's path: back and forth along the front line, at chest height, across enemy bones.
inline glm::vec3 FistPosition(int side, int index, float t, float depth) {
    const float a = t * 2.0f + static_cast<float>(index) * 1.7f;
    // Side 0 stands at negative x, so its fists sweep around +0.8, the front column of side 1,
    // between 0.5 and 1.1.
    const float x = (side == 0 ? 0.8f : -0.8f) + 0.3f * std::sin(a * 3.0f);
    return {x, 1.3f, depth * std::sin(a)};
}

class NaiveScene {
public:
    NaiveScene(int n, bool armed) : _layout(MakeLayout(n)) {
        // AddBody reads a layer's collision mask at the moment it adds a body, so the project
        // settings are applied before the first one.
        ApplyProjectPhysicsSettings();
        _world = std::make_unique<btDiscreteDynamicsWorld>(&_dispatcher, &_broadphase, &_solver, &_config);
        _world->setGravity(btVector3(0, -9.81f, 0));
        // Half a metre thick each way and centred at y = -0.5, so the ground's surface lies at y =
        // 0.
        _shapes.push_back(std::make_unique<btBoxShape>(btVector3(500, 0.5f, 500)));
        AddBody(0, *_shapes.back(), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)),
                PhysicsLayers::Ground, false);
        // Bullet's capsule height leaves out the round ends: 1.1 + 2 * 0.35 = 1.8 in all, so a
        // centre at 0.9 puts the feet on the ground.
        _shapes.push_back(std::make_unique<btCapsuleShape>(0.35f, 1.1f));
        // The reference stays valid while _shapes grows, because the vector holds pointers and the
        // shape itself does not move.
        btCollisionShape& capsule = *_shapes.back();
        std::vector<btCollisionShape*> boneShapes;
        for (const BoneShape& shape : kBones) {
            _shapes.push_back(
                std::make_unique<btBoxShape>(btVector3(shape.size.x, shape.size.y, shape.size.z) * 0.5f));
            boneShapes.push_back(_shapes.back().get());
        }
        for (int i = 0; i < n; ++i) {
            const bool red = _layout.sides[static_cast<size_t>(i)] == 1;
            const glm::vec3 p = _layout.units[static_cast<size_t>(i)];
            Unit u;
            u.root = AddBody(70, capsule, btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)),
                             red ? PhysicsLayers::RedUnit : PhysicsLayers::BlueUnit, false);
            // Contacts cannot tip or spin the capsule, so the bones hung on it stay upright too.
            u.root->setAngularFactor(btVector3(0, 0, 0));
            for (int b = 0; b < 10; ++b) {
                btRigidBody* bone =
                    AddBody(0, *boneShapes[static_cast<size_t>(b)], btTransform::getIdentity(),
                            red ? PhysicsLayers::RedRagdoll : PhysicsLayers::BlueRagdoll, true);
                u.bones.push_back(bone);
            }
            for (int hand = 0; armed && hand < 2; ++hand)
                u.hands.push_back(AddBody(0, _fistShape, btTransform::getIdentity(),
                                          red ? PhysicsLayers::RedWeapon : PhysicsLayers::BlueWeapon, true));
            u.side = red ? 1 : 0;
            u.phase = static_cast<float>(i) * 0.37f;
            _units.push_back(u);
        }
        _shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.06f, 0.06f, 0.06f)));
        // Half the depth of a side's block, the range the fists sweep along z. For n = 100 it is 8
        // * 1.6 / 2 = 6.4.
        _depth = static_cast<float>(std::ceil(std::sqrt(n / 2.0))) * kSpacing / 2;
        // Side 0's fists go in first; Step tells the side from the index alone.
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < kFistsPerSide; ++k)
                _fists.push_back(AddBody(0, *_shapes.back(), btTransform::getIdentity(),
                                         side == 0 ? PhysicsLayers::BlueWeapon : PhysicsLayers::RedWeapon,
                                         true));
        // Flat arrays with a fixed stride: bone 4 of unit 3 is entry 34. Animate writes by index,
        // so they need their full size before the warm-up.
        _locals.resize(_units.size() * 10);
        _handLocals.resize(_units.size() * 2);
        for (int i = 0; i < kWarmupSteps; ++i) {
            Animate();
            Step();
        }
    }

    ~NaiveScene() {
        // Members are destroyed in reverse order of declaration, so the bodies go before the
        // world. Taking them out first keeps the world's destructor from touching freed bodies.
        // Counting down keeps the remaining indices valid as the array shrinks.
        for (int i = _world->getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* o = _world->getCollisionObjectArray()[i];
            _world->removeCollisionObject(o);
        }
    }

    // The bones' local poses and the capsules' steering, as the animation and the AI set them.
    void Animate() {
        _time += kStep;
        for (size_t i = 0; i < _units.size(); ++i) {
            Unit& u = _units[i];
            for (int b = 0; b < 10; ++b) {
                const glm::vec3 lp = kBones[b].rest + BoneOffset(b, _time, u.phase);
                const glm::quat lq = BoneTurn(b, _time, u.phase);
                _locals[i * 10 + static_cast<size_t>(b)] =
                    btTransform(btQuaternion(lq.x, lq.y, lq.z, lq.w), btVector3(lp.x, lp.y, lp.z));
            }
            for (size_t h = 0; h < u.hands.size(); ++h) {
                const glm::vec3 lp = CarriedFist(static_cast<int>(h), u.side, _time, u.phase);
                _handLocals[i * 2 + h] =
                    btTransform(btQuaternion::getIdentity(), btVector3(lp.x, lp.y, lp.z));
            }
            const glm::vec3 v = Steer(static_cast<int>(i), _time);
            // Only the horizontal velocity is steered; the vertical part is kept so that gravity
            // and contacts still act on it.
            u.root->setLinearVelocity(btVector3(v.x, u.root->getLinearVelocity().y(), v.z));
            // Setting a velocity does not wake a sleeping body in Bullet, so the capsule is
            // activated explicitly.
            u.root->activate(true);
        }
    }

    // Bones follow their unit's capsule, then Bullet steps.
    void Step() {
        for (size_t i = 0; i < _units.size(); ++i) {
            Unit& u = _units[i];
            // This is the pose the previous step left, so bones are placed where the capsule
            // stands before the coming step moves it.
            const btTransform& root = u.root->getWorldTransform();
            for (int b = 0; b < 10; ++b)
                MotionOf(u.bones[static_cast<size_t>(b)])
                    .setWorldTransform(root * _locals[i * 10 + static_cast<size_t>(b)]);
            for (size_t h = 0; h < u.hands.size(); ++h)
                MotionOf(u.hands[h]).setWorldTransform(root * _handLocals[i * 2 + h]);
        }
        for (size_t f = 0; f < _fists.size(); ++f) {
            const int side = f < kFistsPerSide ? 0 : 1;
            const glm::vec3 p = FistPosition(side, static_cast<int>(f % kFistsPerSide), _time, _depth);
            MotionOf(_fists[f]).setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        // Zero substeps make Bullet take a single step of exactly the given time, with no
        // accumulator or interpolation.
        _world->stepSimulation(kStep, 0, kStep);
    }

private:
    struct Unit {
        btRigidBody* root = nullptr;
        std::vector<btRigidBody*> bones;
        std::vector<btRigidBody*> hands;
        int side = 0;
        float phase = 0;
    };

    // The cast holds because AddBody gives every body a btDefaultMotionState. Bullet reads a
    // kinematic body's new pose from there at the start of a step and derives its velocity from
    // the movement.
    btDefaultMotionState& MotionOf(btRigidBody* body) {
        return *static_cast<btDefaultMotionState*>(body->getMotionState());
    }

    // Creates a body that this scene owns and returns a plain pointer to it. The body refers to
    // its shape and motion state without owning them, so both must outlive it. A mass of 0 keeps
    // the inertia at zero and makes the body static, or kinematic if asked for.
    btRigidBody* AddBody(float mass, btCollisionShape& shape, const btTransform& at, int layer,
                         bool kinematic) {
        _motions.push_back(std::make_unique<btDefaultMotionState>(at));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, _motions.back().get(), &shape, inertia);
        _bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = _bodies.back().get();
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet puts a body flagged static to sleep when it is added, and mass 0 sets that
            // flag on the bones as well. A sleeping kinematic body's motion state is not read, so
            // its bone would stop following the unit.
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        // The group is the single bit of the layer. With Bullet's default filter two bodies can
        // meet only if each one's group is in the other's mask.
        _world->addRigidBody(body, 1 << layer, static_cast<int>(Physics::GetLayerCollisionMask(layer)));
        // Unlike setActivationState, the forced form takes effect whatever state adding the body
        // left.
        if (kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
        return body;
    }

    Layout _layout;
    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    // Declared after the configuration, dispatcher, broadphase and solver it points to, so it is
    // destroyed before them.
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> _motions;
    // Declared after the shapes and motion states, so the bodies are destroyed before what they
    // point to.
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<Unit> _units;
    std::vector<btRigidBody*> _fists;
    std::vector<btTransform> _locals;
    std::vector<btTransform> _handLocals;
    btSphereShape _fistShape{0.13f};
    float _time = 0;
    float _depth = 1;
};

} // namespace bench
