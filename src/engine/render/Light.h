#pragma once
// The scene's directional light (the sun): colour, intensity and the shadow it casts.
// Light travels along the transform's +Z. Only one light is drawn: Light::Main().
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/ActiveList.h"

namespace eng {

enum class LightShadows {
    None,
    Hard, // one depth comparison per pixel
    Soft, // filtered over neighbouring shadow-map texels
};

class Light final : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    // Together with the ambient light a sunlit face facing the light comes out near its
    // material's own colour.
    float intensity = 0.75f;
    LightShadows shadows = LightShadows::Soft;
    // How dark a full shadow is: 0 none, 1 only ambient light remains.
    float shadowStrength = 0.75f;
    // Depth offset against self-shadowing, in shadow-map depth units (0..1 over the range).
    float shadowBias = 0.0015f;
    // Offset along the surface normal against acne on grazing faces, in shadow-map texels.
    float shadowNormalBias = 1.5f;

    // The first enabled light on an active object; null when there is none.
    static Light* Main();

    // The direction the light travels (the transform's forward), unit length.
    glm::vec3 Direction() const;

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class ActiveList;
    int _activeSlot = -1;
};

} // namespace eng
