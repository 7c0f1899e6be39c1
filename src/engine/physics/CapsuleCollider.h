#pragma once
// A capsule collider: a cylinder with hemispherical ends along one local axis. `height`
// is measured end to end (at least 2 * radius is used). Under a non-uniform scale the
// radius follows the larger of the two axes across the capsule.
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    // The capsule's axis: 0 X, 1 Y, 2 Z.
    int direction = 1;

    ColliderGeometry GetGeometry() const override;
};

} // namespace eng
