/*
 * Describes the capsule by its raw local values; height is not raised to 2 * radius here.
 */
#include "engine/physics/CapsuleCollider.h"

namespace eng {

ColliderGeometry CapsuleCollider::GetGeometry() const {
    ColliderGeometry g;
    g.type = ColliderGeometry::Type::Capsule;
    g.center = center;
    g.radius = radius;
    g.height = height;
    g.direction = direction;
    return g;
}

} // namespace eng
