#pragma once
// A ball-and-socket joint with limits, for ragdoll limbs: the body may twist about `axis`
// between lowTwistLimit and highTwistLimit, and swing away from it by up to swing1Limit
// about `swingAxis` and swing2Limit about the axis perpendicular to both (degrees, from
// the rest pose).
#include "engine/physics/Joint.h"

namespace eng {

class CharacterJoint final : public Joint {
public:
    // Swing axis in the joint object's local space (made perpendicular to `axis`).
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
};

} // namespace eng
