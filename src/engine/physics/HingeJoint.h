#pragma once
// A joint that lets the two bodies turn only about `axis` through the anchor (an elbow,
// a knee, a door), optionally within limits.
#include "engine/physics/Joint.h"

namespace eng {

class HingeJoint final : public Joint {
public:
    bool useLimits = false;
    // Allowed turn of the connected body relative to this one, in degrees from the rest
    // pose, positive as AngleAxis about `axis` turns this body relative to the connected one.
    JointLimits limits;

    // The current turn from the rest pose in degrees (0 while the joint is not in effect).
    float GetAngle() const;
};

} // namespace eng
