#pragma once
// Scene-wide look: the sky gradient, the hemisphere ambient light, shadow range and
// resolution, and distance fog. One set per process, read by the renderer every frame.
// The defaults are the battlefield's: a pale blue sky, soft ambient, 2048-texel shadows.
#include <glm/glm.hpp>

namespace eng {

struct RenderSettings {
    // Sky gradient: the colour straight up, at the horizon and below it.
    glm::vec3 skyTopColor{0.36f, 0.62f, 0.92f};
    glm::vec3 skyHorizonColor{0.78f, 0.89f, 0.97f};
    glm::vec3 skyBottomColor{0.62f, 0.72f, 0.78f};

    // Hemisphere ambient light: the colour lighting up-facing, sideways and down-facing
    // surfaces.
    glm::vec3 ambientSkyColor{0.42f, 0.46f, 0.53f};
    glm::vec3 ambientEquatorColor{0.36f, 0.38f, 0.40f};
    glm::vec3 ambientGroundColor{0.24f, 0.25f, 0.22f};

    // Shadows are drawn within this distance from the camera.
    float shadowDistance = 40.0f;
    // The shadow map's side in texels, kept within [512, 4096]; 1024 suits phones.
    int shadowResolution = 2048;

    // Linear distance fog towards the horizon colour.
    bool fog = true;
    float fogStart = 45.0f;
    float fogEnd = 140.0f;

    // The settings in use.
    static RenderSettings& Current();
    // Back to the defaults.
    static void Reset();
};

} // namespace eng
