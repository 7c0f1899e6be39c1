#pragma once
// A sphere collider. Under a non-uniform scale the radius follows the largest axis.
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    ColliderGeometry GetGeometry() const override;
};

} // namespace eng
