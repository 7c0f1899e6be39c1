#pragma once
// A half-line through world space, as cameras cast them through screen points.
#include <glm/vec3.hpp>

namespace eng {

struct Ray {
    glm::vec3 origin{0.0f};
    // Unit length when made by a camera.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    // The point `distance` along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace eng
