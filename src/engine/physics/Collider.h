#pragma once
// The base of every collider: a shape in its object's local space (scaled with the
// object) that touches other colliders and is found by queries.
//
// A collider belongs to the nearest Rigidbody on its object or an ancestor; without one it
// is static (the ground, walls). A trigger collider does not block anything: it reports
// OnTriggerEnter to both sides when a collider enters it.
//
// Enabling and disabling a collider (SetEnabled, or its object's activity) adds it to or
// removes it from the simulation; its fields are read at every physics step, so changing
// one takes effect at the next step (for a parked kinematic body see PhysicsWorld.h). Its
// layer is its object's layer, except for a collider under a rigid body's object, which
// uses the body's layer.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class Rigidbody;
struct CollisionMesh;

// What a collider's shape is, in its object's local space before scaling.
struct ColliderGeometry {
    enum class Type : uint8_t { Box, Sphere, Capsule, Mesh };
    Type type = Type::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f}; // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int direction = 1;    // capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;
    friend bool operator==(const ColliderGeometry&, const ColliderGeometry&) = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports OnTriggerEnter instead of colliding.
    bool isTrigger = false;
    // Coulomb friction and restitution (0 no bounce, 1 elastic) of the surface.
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The rigid body this collider belongs to, or null when it is static.
    Rigidbody* GetAttachedRigidbody() const;

    // The shape to build (used by the physics world).
    virtual ColliderGeometry GetGeometry() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    int32_t _slot = -1;
    uint64_t _physics = 0;
};

} // namespace eng
