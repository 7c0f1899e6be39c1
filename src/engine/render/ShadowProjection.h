#pragma once
// Where the directional light's shadow map looks: an orthographic box around the part of
// the camera's view within the shadow distance. Pure math, so it is tested headless.
#include <glm/glm.hpp>

#include "engine/render/Camera.h"

namespace eng {

struct ShadowProjection {
    // World to the light's clip space (for drawing the shadow map).
    glm::mat4 viewProjection{1.0f};
    // World to shadow-map coordinates in [0, 1] (for reading it).
    glm::mat4 shadowMatrix{1.0f};
    // World units covered by one shadow-map texel.
    float texelWorldSize = 0.0f;

    // Fits the box around a sphere enclosing the camera's view from its near plane to
    // `distance`, so the box keeps its size while the camera turns, and snaps it to whole
    // texels so shadow edges hold still while the camera moves. `lightDirection` is the
    // way the light travels; `casterMargin` extends the box towards the light for casters
    // outside the view.
    static ShadowProjection Fit(const CameraView& view, const glm::vec3& lightDirection, float distance,
                                int resolution, float casterMargin = 40.0f);
};

} // namespace eng
