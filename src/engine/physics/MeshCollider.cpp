/*
 * Describes the mesh shape by sharing the triangle data's pointer, so no vertices are copied.
 */
#include "engine/physics/MeshCollider.h"

namespace eng {

ColliderGeometry MeshCollider::GetGeometry() const {
    ColliderGeometry g;
    g.type = ColliderGeometry::Type::Mesh;
    g.mesh = sharedMesh;
    g.convex = convex;
    return g;
}

} // namespace eng
