#pragma once
// A force and torque applied to the Rigidbody on the same object at every physics step
// while the component is enabled (a thrown blade's extra pull, a balloon's lift). Forces
// are in newtons, so the acceleration is force / mass. Without a dynamic Rigidbody on
// the object it does nothing.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class ConstantForce final : public Component {
public:
    // World-space force and torque.
    glm::vec3 force{0.0f};
    glm::vec3 torque{0.0f};
    // Force and torque in the body's local space.
    glm::vec3 relativeForce{0.0f};
    glm::vec3 relativeTorque{0.0f};

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    int32_t _slot = -1;
    uint64_t _physics = 0;
};

} // namespace eng
