/*
 * Copies the collider's center and radius into a sphere description, unscaled, so any scaling is
 * left to whoever reads the geometry.
 */
#include "engine/physics/SphereCollider.h"

namespace eng {

ColliderGeometry SphereCollider::GetGeometry() const {
    ColliderGeometry g;
    g.type = ColliderGeometry::Type::Sphere;
    g.center = center;
    g.radius = radius;
    return g;
}

} // namespace eng
