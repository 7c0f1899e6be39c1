#pragma once
// What a contact-begin notification (Component::OnCollisionEnter) tells the receiver about
// the collider it started touching. Pointers are valid for the duration of the call.
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

// One point of a contact, seen from the receiver.
struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points from the other collider towards the receiver's collider.
    glm::vec3 normal{0.0f};
    // Distance between the surfaces at the point; negative while they interpenetrate.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    // The other collider.
    Collider* collider = nullptr;
    // The rigid body the other collider belongs to, or null when it is static.
    Rigidbody* rigidbody = nullptr;
    // The other rigid body's object, or the other collider's object when it is static.
    GameObject* gameObject = nullptr;
    std::vector<ContactPoint> contacts;
    // Velocity of the other body minus the receiver's body at the first contact point, as
    // the step began (Bullet may already slow a body in the step before the touch).
    glm::vec3 relativeVelocity{0.0f};
};

} // namespace eng
