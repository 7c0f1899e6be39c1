#pragma once
// The base of the joints that tie the Rigidbody on the joint's object to another body
// (or to a fixed point in the world), as ragdolls are built.
//
// The anchor is the pivot in the joint object's local space; the connected anchor is the
// same pivot in the connected body's local space. With autoConfigureConnectedAnchor (the
// default) the connected anchor and the rest orientation are taken from where the two
// bodies are when the joint first takes effect, so a ragdoll keeps its authored pose as its
// rest pose. The limits of the derived joints are measured from that rest pose.
//
// The fields are read when the joint takes effect (its first physics step, or after it is
// re-enabled); disable and enable it to apply changes. A joint acts only while at least one
// of its bodies is dynamic; between two kinematic bodies it waits, costing nothing.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class Rigidbody;

class Joint : public Component {
public:
    ~Joint() override;

    // The other body; null ties the joint to a fixed point in the world.
    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};
    // The joint's main axis in the joint object's local space (hinge axis, twist axis).
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    bool autoConfigureConnectedAnchor = true;
    // In the connected body's local space (world space without a connected body).
    glm::vec3 connectedAnchor{0.0f};
    // Whether the two joined bodies collide with each other.
    bool enableCollision = false;

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class PhysicsWorld;
    int32_t _slot = -1;
    uint64_t _physics = 0;
};

// Angles in degrees.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
};

} // namespace eng
