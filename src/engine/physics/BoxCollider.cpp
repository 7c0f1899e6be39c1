/*
 * Describes the box by its unscaled local values, read afresh each call.
 */
#include "engine/physics/BoxCollider.h"

namespace eng {

ColliderGeometry BoxCollider::GetGeometry() const {
    ColliderGeometry g;
    g.type = ColliderGeometry::Type::Box;
    g.center = center;
    g.size = size;
    return g;
}

} // namespace eng
