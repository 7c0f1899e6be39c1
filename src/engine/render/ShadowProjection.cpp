/*
 * Unprojects the camera's clip-space cube, cuts it at the shadow distance and wraps the eight
 * remaining corners in a sphere. An orthographic box around that sphere, seen along the light,
 * gives the drawing matrix, which is nudged onto the texel grid and then remapped to texture space
 * for reading. The result depends on the arguments alone.
 */
#include "engine/render/ShadowProjection.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

ShadowProjection ShadowProjection::Fit(const CameraView& view, const glm::vec3& lightDirection,
                                       float distance, int resolution, float casterMargin) {
    resolution = std::max(resolution, 1);
    // The slice keeps at least 0.001 of depth beyond the near plane. The clamp needs farClip to be
    // no less than that lower bound.
    const float farDistance = std::clamp(distance, view.nearClip + 1e-3f, view.farClip);
    const glm::mat4 inverse = glm::inverse(view.viewProjection);

    glm::vec3 corners[8];
    int n = 0;
    for (int y = -1; y <= 1; y += 2)
        for (int x = -1; x <= 1; x += 2) {
            // Clip z of -1 and 1 stand for the near and far planes, so the camera's projection
            // must use that depth range. Dividing by w below undoes the perspective.
            glm::vec4 a = inverse * glm::vec4(x, y, -1.0f, 1.0f);
            glm::vec4 b = inverse * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 nearPoint = glm::vec3(a) / a.w;
            const glm::vec3 farPoint = glm::vec3(b) / b.w;
            // Depth in front of the camera grows linearly along the corner's edge.
            const float nearDepth = glm::dot(nearPoint - view.position, view.forward);
            const float farDepth = glm::dot(farPoint - view.position, view.forward);
            // With corner depths 0.1 and 100.1 and a distance of 50.1, t is 0.5, half way along
            // the edge.
            const float t = farDepth > nearDepth ? (farDistance - nearDepth) / (farDepth - nearDepth) : 1.0f;
            corners[n++] = nearPoint;
            corners[n++] = glm::mix(nearPoint, farPoint, std::clamp(t, 0.0f, 1.0f));
        }
    glm::vec3 center(0.0f);
    for (const glm::vec3& c : corners) center += c;
    center /= 8.0f;
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::distance(c, center));
    // Rounded up so float noise never changes the texel size from frame to frame.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    const glm::vec3 dir =
        glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
    // A light that is nearly vertical would be parallel to the usual up vector, and lookAt could
    // not build a basis from it.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 eye = center - dir * (radius + casterMargin);
    const glm::mat4 lightView = glm::lookAtLH(eye, center, up);
    glm::mat4 projection =
        glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + casterMargin);

    // Snap: move the box so the world origin lands on a texel corner.
    const glm::vec4 origin = projection * lightView * glm::vec4(0, 0, 0, 1);
    // Clip space is 2 wide, so half the resolution converts it to texels: at 1024, x = 0.3 is
    // 153.6 texels, which moves by 0.4 texel to 154. The orthographic w stays 1, so adding the
    // offset to the translation column shifts every point equally.
    const glm::vec2 texels = glm::vec2(origin) * (resolution * 0.5f);
    const glm::vec2 offset = (glm::round(texels) - texels) * (2.0f / resolution);
    projection[3][0] += offset.x;
    projection[3][1] += offset.y;

    ShadowProjection result;
    result.viewProjection = projection * lightView;
    const glm::mat4 toTexture =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    result.shadowMatrix = toTexture * result.viewProjection;
    result.texelWorldSize = 2.0f * radius / resolution;
    return result;
}

} // namespace eng
