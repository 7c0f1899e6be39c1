#pragma once
// The logo scene's director: the cover over the logo starts opaque black, fades away in
// 0.3 s, stays away for 3 s, fades back in 0.3 s, and then the Splash scene loads
// (asynchronously, replacing this one; not through LoadingManager, whose managers do not
// exist yet).
#include <functional>

#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"

class LogoSceneController : public eng::Behaviour {
public:
    static constexpr float fadeSeconds = 0.3f;
    static constexpr float holdSeconds = 3.0f;

    // How the controller reaches the colour of the full-screen cover (set by the scene).
    struct Fade {
        std::function<glm::vec4()> getColor;
        std::function<void(const glm::vec4&)> setColor;
    };
    void SetFade(Fade fade) { _fade = std::move(fade); }

public: // engine hooks
    void Start() override;
    void OnDestroy() override;

private:
    Fade _fade;
};
