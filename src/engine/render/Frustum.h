#pragma once
// The six planes of a view volume, for culling bounding spheres.
#include <glm/glm.hpp>

namespace eng {

struct Frustum {
    // Inward-facing planes (normal.xyz, distance): left, right, bottom, top, near, far.
    glm::vec4 planes[6];

    // The volume of a view-projection matrix with GL's clip range (-w..w on every axis).
    static Frustum FromMatrix(const glm::mat4& viewProjection) {
        Frustum f;
        const glm::mat4& m = viewProjection;
        const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        f.planes[0] = row3 + row0;
        f.planes[1] = row3 - row0;
        f.planes[2] = row3 + row1;
        f.planes[3] = row3 - row1;
        f.planes[4] = row3 + row2;
        f.planes[5] = row3 - row2;
        for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
        return f;
    }

    // False only when the sphere lies wholly outside one plane.
    bool IntersectsSphere(const glm::vec3& center, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
        return true;
    }
};

} // namespace eng
