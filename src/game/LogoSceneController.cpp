/*
 * Plays the logo cover's fade-out, hold and fade-in as one tween sequence whose last step loads
 * the Splash scene. The sequence works on the cover through copies of the two colour callbacks,
 * and it is tied to this controller by both its target and its link.
 */
#include "game/LogoSceneController.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/SceneIndex.h"

void LogoSceneController::Start() {
    Fade fade = _fade;
    if (fade.setColor) fade.setColor(glm::vec4(0, 0, 0, 1));
    auto alpha = [fade] { return fade.getColor ? fade.getColor().a : 1.0f; };
    auto setAlpha = [fade](float a) {
        // Both callbacks are needed, because the colour is read back and only its alpha replaced.
        if (!fade.getColor || !fade.setColor) return;
        glm::vec4 color = fade.getColor();
        color.a = a;
        fade.setColor(color);
    };
    eng::Ref<LogoSceneController> self(this);
    eng::TweenManager::NewSequence()
        .Append(eng::TweenManager::DoFade(alpha, setAlpha, 0.0f, fadeSeconds))
        .AppendInterval(holdSeconds)
        .Append(eng::TweenManager::DoFade(alpha, setAlpha, 1.0f, fadeSeconds))
        .AppendCallback([] { eng::SceneManager::LoadSceneAsync(static_cast<int>(SceneIndex::Splash)); })
        .SetTarget(this)
        .SetLink([self] { return static_cast<bool>(self); });
}

void LogoSceneController::OnDestroy() { eng::TweenManager::Kill(this); }
