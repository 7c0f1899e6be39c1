#pragma once
// A collider made of triangles in the object's local space: the ground of a battlefield,
// or any static scenery. A static mesh collides as its triangles (two-sided); with
// `convex`, or as part of a rigid body, it collides as the convex hull of its vertices.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

// Triangle data shared between colliders (and with a render mesh built from the same
// vertices): three indices per triangle.
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
};

class MeshCollider final : public Collider {
public:
    // Replace the pointer (not the data behind it) to change the shape.
    std::shared_ptr<const CollisionMesh> sharedMesh;
    bool convex = false;

    ColliderGeometry GetGeometry() const override;
};

} // namespace eng
