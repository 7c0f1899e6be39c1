#pragma once
// The strip of held keys that shows while a key arrives: on OnCollectKey (a world position)
// the key count goes up by one (at most three) and the newest key icon pops up at the
// screen point of that position, rises, and flies into its slot; the strip fades in for it
// and fades out again a second after the key has landed. Everything runs on real time.
//
// It listens exactly while enabled, so only the strip on the panel shown collects a key.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class Camera;
class CanvasGroup;
class RectTransform;
} // namespace eng
class EventGlobalManager;

class KeyStatus : public ZelBehaviour {
public:
    // Set in the template: the strip's opacity and one key icon per slot (three).
    eng::Ref<eng::CanvasGroup> canvasGroup;
    std::vector<eng::Ref<eng::RectTransform>> keys;

    // Seconds of the fly-in's parts.
    static constexpr float kPopTime = 0.2f;
    static constexpr float kRiseTime = 0.3f;
    static constexpr float kRise = 100.0f;
    static constexpr float kHoldTime = 0.5f;
    static constexpr float kFlyTime = 0.5f;
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kShownAfterLanding = 1.0f;

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Listener of OnCollectKey.
    void CollectKey(glm::vec3 worldPosition);

    eng::Ref<eng::Camera> _mainCamera;
    eng::Ref<EventGlobalManager> _hub;
};
