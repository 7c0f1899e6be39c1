#pragma once
// A box collider: `size` along the object's local axes, centred on `center`.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
public:
    // Centre and full size in the object's local space (scaled with it).
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    ColliderGeometry GetGeometry() const override;
};

} // namespace eng
