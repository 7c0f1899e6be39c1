// The physics world's building: collider shapes, bodies and their settings, collision
// filtering, and joints.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PhysicsWorldMath.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
using namespace physics_math;

namespace {

// Bullet's sleep thresholds (m/s and rad/s under which a body counts as resting).
constexpr float kLinearSleep = 0.2f;
constexpr float kAngularSleep = 0.3f;

// The rotation whose first column is `primary` and whose second is `secondary` made
// perpendicular to it (any perpendicular when the two are parallel).
glm::quat BasisXY(glm::vec3 primary, glm::vec3 secondary) {
    // A zero axis would normalise to NaN and spread into the joint frame, so it falls back to X.
    if (glm::dot(primary, primary) < 1e-12f) primary = glm::vec3(1, 0, 0);
    primary = glm::normalize(primary);
    secondary -= primary * glm::dot(primary, secondary);
    if (glm::dot(secondary, secondary) < 1e-10f) {
        secondary = std::abs(primary.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        secondary = glm::normalize(secondary - primary * glm::dot(primary, secondary));
    }
    secondary = glm::normalize(secondary);
    // The cross product in this order makes the three columns right-handed, which quat_cast needs
    // to give a true rotation. Primary (1, 0, 0) with secondary (1, 1, 0) gives columns X, Y and
    // Z, the identity.
    const glm::vec3 third = glm::cross(primary, secondary);
    return glm::normalize(glm::quat_cast(glm::mat3(primary, secondary, third)));
}

// Collects the proxies whose boxes overlap a volume, from both trees of the broadphase.
struct ProxyCollector : btDbvt::ICollide {
    // Must be set before the collector is handed to a tree; Process appends to it without a check
    // and never clears it.
    std::vector<btBroadphaseProxy*>* out = nullptr;
    void Process(const btDbvtNode* leaf) override {
        out->push_back(static_cast<btBroadphaseProxy*>(leaf->data));
    }
};

// Turns a drag rate into Bullet's damping, the share of velocity lost in one second. Bullet scales
// velocity by (1 - damping)^dt, which becomes exp(-drag * dt): drag 1 gives damping 0.632, and
// over 0.02 s velocity keeps 98%. Negative drag counts as 0, and the result stays below 1 for
// moderate drag.
float Damping(float perSecond) { return 1.0f - std::exp(-std::max(0.0f, perSecond)); }

} // namespace

// ---------------------------------------------------------------- building

bool PhysicsWorld::Impl::EnsureShape(int32_t ci) {
    // Makes the record's shape match the collider's geometry and scale, building only when one of
    // them changed. Returns false with a null shape when a mesh has nothing usable; Build then
    // uses a placeholder or drops the collider.
    ColliderRec& c = colliders[static_cast<size_t>(ci)];
    const Collider& col = *c.collider;
    const glm::vec3 scale = AbsScale(col.GetTransform());
    const BodyRec* owner = c.body >= 0 ? &bodies[static_cast<size_t>(c.body)] : nullptr;
    // Triangles only where Bullet supports them: on static colliders.
    const bool wantHull = owner && owner->rigidbody != nullptr;
    ColliderGeometry g = col.GetGeometry();
    // Friction and bounciness need no new shape, so they are refreshed on this short path. A mesh
    // must also match in kind: a triangle mesh whose object gains a rigid body has to be rebuilt
    // as a hull even though its geometry is the same.
    if (c.shape && g == c.geometry && SameScale(scale, c.scale) &&
        (g.type != ColliderGeometry::Type::Mesh || wantHull == c.hull)) {
        c.friction = col.friction;
        c.bounciness = col.bounciness;
        return true;
    }
    // Retired instead of destroyed, because during a rebuild the Bullet object still points at the
    // old shape until setCollisionShape replaces it. A triangle shape refers to its mesh interface
    // in turn, so that is kept as well.
    if (c.shape) retiredShapes.push_back(std::move(c.shape));
    if (c.meshInterface) retiredMeshes.push_back(std::move(c.meshInterface));
    c.meshVertices.clear();
    c.meshIndices.clear();
    c.geometry = g;
    c.isTrigger = col.isTrigger;
    c.friction = col.friction;
    c.bounciness = col.bounciness;
    c.scale = scale;
    c.hull = false;
    // The centre is scaled here and not baked into the shape: Bullet's primitives are centred on
    // their own origin, so Build adds this offset to the pose.
    c.offset = g.center * scale;
    switch (g.type) {
        case ColliderGeometry::Type::Box: {
            // Negative sizes are accepted, and a flat box keeps a tiny thickness so that its
            // volume and margin stay above zero.
            const glm::vec3 half = glm::max(glm::abs(g.size) * scale * 0.5f, glm::vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The collision margin is at most a quarter of the thinnest half extent, so it cannot
            // swallow a thin box: a half extent of 0.02 gives 0.005, while 0.16 or more gives the
            // full 0.04.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
            c.volume = 8.0f * half.x * half.y * half.z;
            c.shape = std::move(box);
            break;
        }
        case ColliderGeometry::Type::Sphere: {
            // A Bullet sphere cannot be stretched, so the largest scale axis decides: radius 0.5
            // under scale (1, 3, 2) becomes 1.5.
            const float r = std::max(std::abs(g.radius) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
            c.shape = std::make_unique<btSphereShape>(r);
            c.volume = 4.18879f * r * r * r;
            break;
        }
        case ColliderGeometry::Type::Capsule: {
            const int axis = std::clamp(g.direction, 0, 2);
            // The radius follows the larger scale of the two axes across the capsule, the height
            // the scale along it. For direction 1 (Y) those two are Z and X.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(std::abs(g.radius) * across, 1e-4f);
            // Height includes both caps, while Bullet's capsule takes only the cylinder between
            // them. Radius 0.5 and height 2 leave a cylinder of 1; a height of 0.5 is raised to 1,
            // leaving a cylinder of 0, which is a sphere.
            const float h = std::max(std::abs(g.height) * scale[axis], 2.0f * r);
            const float cylinder = h - 2.0f * r;
            if (axis == 0)
                c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 2)
                c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            c.volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
            break;
        }
        case ColliderGeometry::Type::Mesh: {
            // Mesh vertices are already in the object's space, so no centre offset applies.
            c.offset = glm::vec3(0.0f);
            if (!g.mesh || g.mesh->vertices.empty() || g.mesh->indices.size() < 3) return false;
            const CollisionMesh& mesh = *g.mesh;
            if (g.convex || wantHull) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false skips the bounds update for each point, so recalcLocalAabb must
                // follow once all are in. Scale is baked into the points, which is why a scale
                // change forces a rebuild.
                for (const glm::vec3& v : mesh.vertices) hull->addPoint(ToBt(v * scale), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                // The volume of the bounding box stands in for the hull's own. It only weighs this
                // collider against the others when Build looks for the centre of mass.
                const Aabb box = ShapeBox(*hull, btTransform::getIdentity());
                const glm::vec3 d = box.max - box.min;
                c.volume = std::max(d.x * d.y * d.z, 1e-9f);
                c.shape = std::move(hull);
                c.hull = true;
                break;
            }
            c.meshVertices.reserve(mesh.vertices.size() * 3);
            for (const glm::vec3& v : mesh.vertices) {
                const glm::vec3 s = v * scale;
                c.meshVertices.insert(c.meshVertices.end(), {s.x, s.y, s.z});
            }
            // Whole triangles only: 7 indices make 2 triangles and the last index is ignored.
            const size_t triangles = mesh.indices.size() / 3;
            c.meshIndices.reserve(triangles * 3);
            for (size_t i = 0; i < triangles * 3; ++i) {
                const uint32_t index = mesh.indices[i];
                // Bullet does not check indices and would read past the vertex array. Leaving with
                // the shape still null also means the next call cannot take the short path and
                // examines the mesh again.
                if (index >= mesh.vertices.size()) {
                    Log::Error("MeshCollider on '" + col.GetGameObject().GetName() + "': index out of range");
                    c.meshIndices.clear();
                    c.meshVertices.clear();
                    return false;
                }
                c.meshIndices.push_back(static_cast<int>(index));
            }
            // Bullet keeps pointers into the two arrays and copies nothing. That is why they live
            // in the record and are completely filled before this point; growing them afterwards
            // could move their storage away from under the shape.
            c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(triangles), c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(mesh.vertices.size()), c.meshVertices.data(),
                3 * static_cast<int>(sizeof(btScalar)));
            c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
            // Triangles are built only for colliders without a rigid body, where no centre of mass
            // is computed, so the volume is not needed.
            c.volume = 0.0f;
            break;
        }
    }
    return true;
}

// Calling this for a body already in, or one that has no Bullet object yet, does nothing.
// `inWorld` means the simulation counts the body as present; together with `parked` it means
// Bullet itself does not hold it.
void PhysicsWorld::Impl::AddToWorld(BodyRec& b) {
    if (b.inWorld || !b.object) return;
    if (b.kind == BodyKind::Kinematic && parking) {
        // Starts parked; the gate brings it in on the step something can reach it. It stays
        // awake as a kinematic body in the world is: the world's own tests of its pairs with
        // other kinematic bodies run Bullet's algorithms, which skip pairs of sleepers.
        b.inWorld = true;
        b.parked = true;
        b.object->forceActivationState(DISABLE_DEACTIVATION);
        for (int32_t ji : b.joints) UpdateJointPresence(joints[static_cast<size_t>(ji)]);
        return;
    }
    // Bullet reads the group and mask when it creates the proxy, so later layer changes to a body
    // in the broadphase have to go through Refilter.
    const int group = static_cast<int>(LayerBit(b));
    const int mask = static_cast<int>(LayerMask(b));
    if (b.rigidbody)
        world->addRigidBody(static_cast<btRigidBody*>(b.object.get()), group, mask);
    else
        world->addCollisionObject(b.object.get(), group, mask);
    b.inWorld = true;
    // Comes after `inWorld` is set, since UpdateJointPresence reads that flag on both bodies. A
    // joint whose other body is still out stays out until that body is added.
    for (int32_t ji : b.joints) UpdateJointPresence(joints[static_cast<size_t>(ji)]);
}

// Takes the record by reference and finds its index from its address, so it must be given an
// element of `bodies`, not a copy.
void PhysicsWorld::Impl::RemoveFromWorld(BodyRec& b) {
    if (b.paired) DropKinematicPairs(static_cast<int32_t>(&b - bodies.data()));
    if (!b.inWorld) return;
    // Joints leave first, so that no constraint in Bullet's world refers to a body that is no
    // longer there. The constraints themselves survive and can be put back by AddToWorld.
    for (int32_t ji : b.joints) {
        JointRec& j = joints[static_cast<size_t>(ji)];
        if (j.inWorld) SetJointInWorld(j, false);
    }
    if (b.parked)
        ; // not in Bullet's world
    else if (b.rigidbody)
        world->removeRigidBody(static_cast<btRigidBody*>(b.object.get()));
    else
        world->removeCollisionObject(b.object.get());
    b.inWorld = false;
    b.parked = false;
}

void PhysicsWorld::Impl::SetJointInWorld(JointRec& j, bool inWorld) {
    // This early return keeps `jointsInEffect` right: each change of state is counted once,
    // however often callers ask for the same state.
    if (j.inWorld == inWorld) return;
    if (inWorld)
        world->addConstraint(j.constraint.get(), !j.joint->enableCollision);
    else
        world->removeConstraint(j.constraint.get());
    j.inWorld = inWorld;
    const int delta = inWorld ? 1 : -1;
    // Both ends are counted; a joint anchored to the world has bodyB at -1 and counts on one body
    // only.
    if (j.bodyA >= 0) bodies[static_cast<size_t>(j.bodyA)].jointsInEffect += delta;
    if (j.bodyB >= 0) bodies[static_cast<size_t>(j.bodyB)].jointsInEffect += delta;
}

// Builds or rebuilds one body from its components: out of the world, shape and centre chosen,
// settings applied, then back in. The Bullet object is created once and reused by later builds.
void PhysicsWorld::Impl::Build(int32_t bi) {
    BodyRec& b = bodies[static_cast<size_t>(bi)];
    RemoveFromWorld(b);
    // Constraint frames are measured from the centre of mass, which this build may move, so each
    // joint is torn down and queued to be made again against the new body.
    for (int32_t ji : b.joints) {
        DestroyConstraint(joints[static_cast<size_t>(ji)]);
        QueueJoint(ji);
    }
    const Pose objectPose = ReadPose(*b.transform);
    b.layer = b.transform->GetGameObject().GetLayer();
    b.compound.reset();
    // A borrowed pointer: it will name a collider's shape, the compound or the placeholder, each
    // owned elsewhere in the records.
    b.shape = nullptr;
    b.comOffset = glm::vec3(0.0f);

    if (!b.rigidbody) {
        // A static collider or a trigger: one collider, placed at its centre.
        ColliderRec& c = colliders[static_cast<size_t>(b.ownCollider)];
        const bool ok = EnsureShape(b.ownCollider);
        b.collides = ok;
        if (ok) {
            b.shape = c.shape.get();
            b.comOffset = c.offset;
        } else {
            // A Bullet object needs some shape, so a collider without a usable one gets a small
            // sphere, with `collides` false to mark it.
            b.placeholder = std::make_unique<btSphereShape>(0.05f);
            b.shape = b.placeholder.get();
        }
        if (!b.object) b.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *b.object;
        o.setCollisionShape(b.shape);
        // The index and the world pointer lead from a Bullet object back to its record.
        o.setUserIndex(bi);
        o.setUserPointer(this);
        o.setFriction(c.friction);
        o.setRestitution(c.bounciness);
        const Pose pose = objectPose * Pose{b.comOffset, {1, 0, 0, 0}};
        o.setWorldTransform(pose.ToBt());
        o.setInterpolationWorldTransform(pose.ToBt());
        if (b.kind == BodyKind::Trigger) {
            // Overlaps of a trigger are still detected, but the solver pushes nothing apart
            // because of them.
            o.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
            o.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
        // `synced` holds the object's pose, `current` and `previous` the pose of the shape's
        // centre. An unrotated object at (10, 0, 0) with offset (0, 1, 0) has them at (10, 0, 0)
        // and (10, 1, 0).
        b.synced = objectPose;
        b.current = b.previous = pose;
        AddToWorld(b);
        // A static collider counts as asleep, as Bullet's static rigid bodies do: bodies resting
        // on it asleep cost no collision test with it until they wake.
        b.object->forceActivationState(b.kind == BodyKind::Trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        ListAdd(bi, kFixed);
        ComputeBounds(b);
        return;
    }

    // A rigid body: its colliders form one shape in the body frame (the centre of mass).
    Rigidbody& rb = *b.rigidbody;
    // Colliders without a usable shape drop out (in place: a death rebuilds a ragdoll's bodies).
    std::erase_if(b.colliders, [&](int32_t ci) { return !EnsureShape(ci); });
    const std::vector<int32_t>& parts = b.colliders;
    float friction = 0.6f, bounciness = 0.0f;
    if (parts.empty()) {
        // Without colliders a dynamic body still needs a shape to take its inertia from. A sphere
        // of radius 0.5 gives 0.4 * mass * 0.25, a tenth of the mass about each axis.
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.5f);
        b.shape = b.placeholder.get();
    } else {
        const Pose inverseObject = objectPose.Inverse();
        float totalVolume = 0.0f;
        glm::vec3 centroid(0.0f);
        for (int32_t ci : parts) {
            ColliderRec& c = colliders[static_cast<size_t>(ci)];
            // The collider's centre seen from the rigid body's object. Unrotated, with the object
            // at (0, 1, 0), the collider's object at (0, 3, 0) and offset (0, 0.5, 0), this is (0,
            // 2.5, 0).
            c.placement = inverseObject * ReadPose(c.collider->GetTransform()) * Pose{c.offset, {1, 0, 0, 0}};
            // Weighting by volume treats all parts as equally dense: volumes 1 and 3 at x = 0 and
            // x = 4 put the centre at x = 3. The floor keeps the later division from being by
            // zero.
            const float w = std::max(c.volume, 1e-9f);
            totalVolume += w;
            centroid += c.placement.position * w;
        }
        // Bullet holds one friction and one restitution per body, so the first usable collider
        // decides for all of them.
        const ColliderRec& first = colliders[static_cast<size_t>(parts[0])];
        friction = first.friction;
        bounciness = first.bounciness;
        // A lone collider can serve as the body's shape only when it is not rotated against the
        // object, because the body frame keeps the object's rotation. The absolute value is needed
        // as q and -q are the same rotation.
        const bool single = parts.size() == 1 && std::abs(first.placement.rotation.w) > 1.0f - 1e-6f;
        if (single) {
            b.comOffset = first.placement.position;
            b.shape = first.shape.get();
        } else {
            b.comOffset = centroid / totalVolume;
            b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
            for (int32_t ci : parts) {
                const ColliderRec& c = colliders[static_cast<size_t>(ci)];
                // Children are placed relative to the centre of mass, since Bullet takes the
                // body's origin as that centre.
                const Pose local{c.placement.position - b.comOffset, c.placement.rotation};
                b.compound->addChildShape(local.ToBt(), c.shape.get());
            }
            b.shape = b.compound.get();
        }
    }
    b.kind = rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    b.collides = !parts.empty() && rb.detectCollisions;
    const Pose bodyPose = objectPose * Pose{b.comOffset, {1, 0, 0, 0}};
    if (!b.object) {
        // Mass 0 is only a start; ApplyRigidbodyFields sets the real mass and the kinematic flag
        // below.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape, btVector3(0, 0, 0));
        info.m_startWorldTransform = bodyPose.ToBt();
        b.object = std::make_unique<btRigidBody>(info);
        b.motion = std::make_unique<KinematicMotionState>();
    }
    auto* body = static_cast<btRigidBody*>(b.object.get());
    body->setCollisionShape(b.shape);
    body->setUserIndex(bi);
    body->setUserPointer(this);
    body->setFriction(friction);
    body->setRestitution(bounciness);
    body->setSleepingThresholds(kLinearSleep, kAngularSleep);
    body->setWorldTransform(bodyPose.ToBt());
    body->setInterpolationWorldTransform(bodyPose.ToBt());
    b.synced = objectPose;
    b.current = b.previous = bodyPose;
    b.boxValid = false;
    b.hasMove = false;
    b.teleport = false;
    b.scaleSq = ScaleSq(*b.transform);
    // True when some collider sits on another object than the body's, so it can move relative to
    // the body while the body's own transform stays put.
    b.remoteParts = false;
    for (int32_t ci : parts)
        b.remoteParts |= &colliders[static_cast<size_t>(ci)].collider->GetTransform() != b.transform;
    // Must run before AddToWorld: the object is created with mass 0, which Bullet treats as
    // static, and addRigidBody files a body by whether it is static at that moment.
    ApplyRigidbodyFields(b, true);
    AddToWorld(b);
    ListAdd(bi, b.kind == BodyKind::Kinematic ? kKinematic : kDynamic);
    ComputeBounds(b);
    if (b.kind == BodyKind::Kinematic) {
        body->setInterpolationWorldTransform(bodyPose.ToBt());
        b.activeUntil = -1;
        if (!b.parked) body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because the plain setter does not leave DISABLE_DEACTIVATION, the state a body
        // has while it is kinematic in the world.
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        // Velocities come from the component, so a body rebuilt in mid-flight keeps moving. The
        // shadow records the same values that Bullet was given.
        body->setLinearVelocity(ToBt(rb.velocity));
        body->setAngularVelocity(ToBt(rb.angularVelocity));
        b.shadow.velocity = rb.velocity;
        b.shadow.angularVelocity = rb.angularVelocity;
        b.parked = false;
    }
    for (int32_t ji : b.joints) QueueJoint(ji);
}

// Copies the component's settings to the Bullet body and remembers them in the shadow. Needs
// `kind` and `shape` to be settled, as Build does before calling it.
void PhysicsWorld::Impl::ApplyRigidbodyFields(BodyRec& b, bool rebuilding) {
    Rigidbody& rb = *b.rigidbody;
    auto* body = static_cast<btRigidBody*>(b.object.get());
    RigidbodyShadow& s = b.shadow;
    const float mass = std::max(rb.mass, kMinMass);
    if (b.kind == BodyKind::Kinematic) {
        body->setCollisionFlags((body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body->setMassProps(0, btVector3(0, 0, 0));
        // Bullet reads the transform from a motion state the moment it is attached, so the target
        // is first set to the body's present pose; otherwise the body would jump to an old target.
        body->setMotionState(nullptr);
        b.motion->target = body->getWorldTransform();
        body->setMotionState(b.motion.get());
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setGravity(btVector3(0, 0, 0));
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The component's velocities are cleared too, so a body that later turns dynamic starts at
        // rest unless they are set again in between.
        rb.velocity = s.velocity = glm::vec3(0.0f);
        rb.angularVelocity = s.angularVelocity = glm::vec3(0.0f);
    } else {
        body->setMotionState(nullptr);
        body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        // Inertia depends on both shape and mass. updateInertiaTensor has to follow setMassProps,
        // as it turns the new local inertia into world space.
        b.shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
        // Without this flag addRigidBody would overwrite the body's own gravity with that of
        // Bullet's world, and `useGravity` off would have no effect.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        body->setDamping(Damping(rb.drag), Damping(rb.angularDrag));
        const RigidbodyConstraints c = rb.constraints;
        // A factor of 0 blocks that world axis and 1 leaves it free: freezing only position Y
        // gives (1, 0, 1).
        body->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                        HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                        HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
        body->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                         HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                         HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
        // Every dynamic body is swept once a step would carry it further than half its
        // thickness, so a limb flung at the ground cannot pass through a thin surface; a
        // Continuous one already from a quarter. Slower bodies pay nothing.
        const Aabb box = ShapeBox(*b.shape, btTransform::getIdentity());
        const glm::vec3 d = box.max - box.min;
        // A plate 0.2 thick is swept once it moves more than 0.1 in a step, or 0.05 when
        // Continuous, with a sphere of radius 0.08. The floor matters because Bullet takes a
        // threshold of 0 as sweeping turned off.
        const float smallest = std::max(std::min({d.x, d.y, d.z}), 1e-3f);
        const bool continuous = rb.collisionDetectionMode == CollisionDetectionMode::Continuous;
        body->setCcdMotionThreshold(smallest * (continuous ? 0.25f : 0.5f));
        body->setCcdSweptSphereRadius(smallest * 0.4f);
        // A sleeping body would not react to new gravity, mass or constraints, so it is woken.
        // During a build the caller sets the activation state itself.
        if (!rebuilding) body->activate(true);
    }
    // The field is stored as it stands, not the clamped mass, so the shadow equals the component
    // even for a mass below kMinMass.
    s.mass = rb.mass;
    s.drag = rb.drag;
    s.angularDrag = rb.angularDrag;
    s.useGravity = rb.useGravity;
    s.isKinematic = rb.isKinematic;
    s.detectCollisions = rb.detectCollisions;
    s.constraints = static_cast<uint32_t>(rb.constraints);
    s.detectionMode = static_cast<int>(rb.collisionDetectionMode);
}

// Applies a changed layer or mask to a body while it stays in the broadphase, by rewriting its
// proxy and mending the pairs around it.
void PhysicsWorld::Impl::Refilter(BodyRec& b) {
    if (!b.inWorld || b.parked) return; // a parked body takes its filter when it comes back
    btBroadphaseProxy* proxy = b.object->getBroadphaseHandle();
    if (!proxy) return;
    proxy->m_collisionFilterGroup = static_cast<int>(LayerBit(b));
    proxy->m_collisionFilterMask = static_cast<int>(LayerMask(b));
    // Drop the pairs the new filter refuses and add the ones it now accepts, looking only
    // at the proxies around this one (clearing through the pair cache would visit all pairs).
    auto* dbvtProxy = static_cast<btDbvtProxy*>(proxy);
    scratchProxies.clear();
    ProxyCollector collector;
    collector.out = &scratchProxies;
    const btDbvtVolume volume = dbvtProxy->leaf->volume;
    // The broadphase keeps two trees, and either may be empty. Both are searched before any pair
    // is touched.
    for (btDbvt& tree : broadphase->m_sets)
        if (tree.m_root) tree.collideTV(tree.m_root, volume, collector);
    btOverlappingPairCache* pairs = broadphase->getOverlappingPairCache();
    for (btBroadphaseProxy* other : scratchProxies) {
        // The search volume is the proxy's own box, so the proxy finds itself as well.
        if (other == proxy) continue;
        // The new filter decides each neighbour. Adding a pair that already exists returns the
        // existing one, so there are no duplicates; removing goes through the dispatcher, which
        // frees the pair's collision algorithm.
        if (pairs->needsBroadphaseCollision(proxy, other))
            pairs->addOverlappingPair(proxy, other);
        else if (pairs->findPair(proxy, other))
            pairs->removeOverlappingPair(proxy, other, dispatcher.get());
    }
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::Impl::DestroyConstraint(JointRec& j) {
    // The constraint must leave Bullet's world before it is freed, or the world would keep a
    // dangling pointer. Links to the bodies and the captured frames stay for the next build.
    if (!j.constraint) return;
    SetJointInWorld(j, false);
    j.constraint.reset();
}

void PhysicsWorld::Impl::UpdateJointPresence(JointRec& j) {
    if (!j.constraint) return;
    const BodyRec* a = j.bodyA >= 0 ? &bodies[static_cast<size_t>(j.bodyA)] : nullptr;
    const BodyRec* b = j.bodyB >= 0 ? &bodies[static_cast<size_t>(j.bodyB)] : nullptr;
    // A joint takes effect only when its bodies are present, parked ones included, and at least
    // one is dynamic. Two animated kinematic bones therefore keep their constraint ready but out
    // of the solver, and it goes in when this runs after one turns dynamic.
    bool wanted = a && a->inWorld && (j.worldAnchored || (b && b->inWorld));
    wanted = wanted && (a->kind == BodyKind::Dynamic || (b && b->kind == BodyKind::Dynamic));
    SetJointInWorld(j, wanted);
}

// Links a joint to its bodies and makes its constraint. It may run many times for one joint, so
// old links are removed first; `connectedBody` may have changed since.
void PhysicsWorld::Impl::BuildJoint(int32_t ji) {
    JointRec& j = joints[static_cast<size_t>(ji)];
    DestroyConstraint(j);
    Joint& joint = *j.joint;
    auto unlink = [&](int32_t body) {
        if (body < 0) return;
        auto& list = bodies[static_cast<size_t>(body)].joints;
        list.erase(std::remove(list.begin(), list.end(), ji), list.end());
    };
    unlink(j.bodyA);
    unlink(j.bodyB);
    j.bodyA = j.bodyB = -1;

    const Rigidbody* own = joint.GetComponent<Rigidbody>();
    const BodyRec* a = own ? BodyOf(*own) : nullptr;
    Rigidbody* other = joint.connectedBody.Get();
    const BodyRec* b = other ? BodyOf(*other) : nullptr;
    // Waits until both bodies are simulated (every body build retries waiting joints).
    if (!a || (other && !b) || a == b) {
        // The links are already cleared here, so a waiting joint belongs to no body. A joint
        // connected to its own body also ends up here.
        waitingJoints.push_back(ji);
        return;
    }
    // Indices are stored, not pointers, because growing `bodies` can move the records.
    j.bodyA = static_cast<int32_t>(a - bodies.data());
    j.bodyB = b ? static_cast<int32_t>(b - bodies.data()) : -1;
    j.worldAnchored = b == nullptr;
    bodies[static_cast<size_t>(j.bodyA)].joints.push_back(ji);
    if (j.bodyB >= 0) bodies[static_cast<size_t>(j.bodyB)].joints.push_back(ji);
    const BodyRec& ra = bodies[static_cast<size_t>(j.bodyA)];
    const BodyRec* rbB = j.bodyB >= 0 ? &bodies[static_cast<size_t>(j.bodyB)] : nullptr;

    const auto* character = dynamic_cast<const CharacterJoint*>(&joint);
    const auto* hinge = dynamic_cast<const HingeJoint*>(&joint);
    // Frames are captured once, from the poses at the first successful build. Later builds reuse
    // them, so a body rebuilt while its joint is bent does not take the bent pose as its rest
    // pose.
    if (!j.framesReady) {
        const Transform& ta = *ra.transform;
        const Pose poseA = ReadPose(ta);
        const glm::vec3 scaleA = ta.GetLossyScale();
        glm::quat basis;
        if (character) {
            // The cone's twist axis is the frame's X, so the joint's axis goes there and the swing
            // axis to Y.
            basis = BasisXY(joint.axis, character->swingAxis);
        } else {
            // A hinge turns about the frame's Z axis.
            const glm::quat xy = BasisXY(joint.axis, glm::vec3(0, 1, 0));
            // A quarter turn about Y carries Z onto the old X, which is the joint's axis.
            basis = xy * glm::angleAxis(1.5707963f, glm::vec3(0, 1, 0));
        }
        j.frameA = Pose{joint.anchor * scaleA, basis};
        const Pose worldFrame = poseA * j.frameA;
        if (rbB) {
            const Transform& tb = *rbB->transform;
            const Pose poseB = ReadPose(tb);
            // The same world frame seen from B, so both frames coincide at capture and the joint
            // starts without strain.
            j.frameB = poseB.Inverse() * worldFrame;
            const glm::vec3 scaleB = tb.GetLossyScale();
            if (joint.autoConfigureConnectedAnchor) {
                // The anchor is written back in B's unscaled space: an offset of 2 under scale 2
                // is stored as 1. An axis with almost no scale is divided by 1 to avoid
                // infinities.
                glm::vec3 safe = scaleB;
                for (int i = 0; i < 3; ++i)
                    if (std::abs(safe[i]) < 1e-6f) safe[i] = 1.0f;
                joint.connectedAnchor = j.frameB.position / safe;
            } else {
                // Only the position is replaced by the configured anchor; the rotation still comes
                // from the captured frame.
                j.frameB.position = joint.connectedAnchor * scaleB;
            }
        } else {
            // Anchored to the world, B's frame is in world coordinates, so no scale or inverse
            // pose applies.
            j.frameB = worldFrame;
            if (joint.autoConfigureConnectedAnchor)
                joint.connectedAnchor = worldFrame.position;
            else
                j.frameB.position = joint.connectedAnchor;
        }
        j.framesReady = true;
    }

    // Stored frames are relative to the object, Bullet's to the centre of mass. An anchor at (0,
    // 1, 0) with the centre at (0, 0.4, 0) becomes (0, 0.6, 0). Rotation needs no change, as body
    // and object share it.
    Pose frameA = Pose{j.frameA.position - ra.comOffset, j.frameA.rotation};
    Pose frameB = rbB ? Pose{j.frameB.position - rbB->comOffset, j.frameB.rotation} : j.frameB;
    auto* bodyA = static_cast<btRigidBody*>(ra.object.get());
    auto* bodyB = rbB ? static_cast<btRigidBody*>(rbB->object.get()) : nullptr;
    if (character) {
        // Limits given in the wrong order are swapped. A range of -20 to 70 degrees has its middle
        // at 25 and a half width of 45, the span passed to setLimit.
        const float low = glm::radians(std::min(character->lowTwistLimit, character->highTwistLimit));
        const float high = glm::radians(std::max(character->lowTwistLimit, character->highTwistLimit));
        // Bullet's twist range is symmetric: centre it by turning A's frame.
        frameA.rotation = frameA.rotation * glm::angleAxis(-(low + high) * 0.5f, glm::vec3(1, 0, 0));
        std::unique_ptr<btConeTwistConstraint> cone;
        if (bodyB)
            cone = std::make_unique<btConeTwistConstraint>(*bodyA, *bodyB, frameA.ToBt(), frameB.ToBt());
        else
            cone = std::make_unique<btConeTwistConstraint>(*bodyA, frameA.ToBt());
        // Bullet's first span swings about the frame's Z and the second about its Y, where the
        // swing axis lies, so swing2Limit goes first. Negative limits count as 0.
        cone->setLimit(glm::radians(std::max(0.0f, character->swing2Limit)),
                       glm::radians(std::max(0.0f, character->swing1Limit)), (high - low) * 0.5f);
        j.constraint = std::move(cone);
    } else {
        std::unique_ptr<btHingeConstraint> h;
        if (bodyB)
            h = std::make_unique<btHingeConstraint>(*bodyA, *bodyB, frameA.ToBt(), frameB.ToBt(), false);
        else
            h = std::make_unique<btHingeConstraint>(*bodyA, frameA.ToBt(), false);
        // A joint that is no CharacterJoint is built as a hinge, and it turns freely unless it is
        // a HingeJoint with limits switched on.
        if (hinge && hinge->useLimits)
            h->setLimit(glm::radians(std::min(hinge->limits.min, hinge->limits.max)),
                        glm::radians(std::max(hinge->limits.min, hinge->limits.max)));
        j.constraint = std::move(h);
    }
    // The new constraint is not yet in Bullet's world; this adds it if both ends allow, and
    // otherwise a later AddToWorld does.
    UpdateJointPresence(j);
}

} // namespace eng
