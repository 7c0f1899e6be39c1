/*
 * Builds full-size transparent touch pads and works out how far a drag on them should move the
 * camera. BuildNavigation and BuildOrbitPad both go through BuildPad, which ties a pad to two axes
 * by name, so whatever reads those axes must use the same strings. DragSensitivity corrects the
 * vertical axis for the camera's pitch.
 */
#include "content/CameraGestures.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "camera/NavigationUI.h"
#include "camera/TouchAxisControl.h"
#include "content/GameplayScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

namespace {
// The reference screen's height in canvas units.
constexpr float kReferenceHeight = 1920.0f;

TouchAxisControl& BuildPad(eng::Transform& parent, const char* name, const char* horizontal,
                           const char* vertical, glm::vec2 sensitivity) {
    eng::RectTransform& rect = eng::UiBuilder::CreateStretched(name, parent);
    eng::GameObject& pad = rect.GetGameObject();
    // Invisible, but it takes the touches that miss every control.
    pad.AddComponent<eng::Image>([](eng::Image& i) { i.color = glm::vec4(0.0f); });
    return pad.AddComponent<TouchAxisControl>([&](TouchAxisControl& c) {
        c.horizontalAxis = horizontal;
        c.verticalAxis = vertical;
        c.sensitivity = sensitivity;
    });
}
} // namespace

glm::vec2 CameraGestures::DragSensitivity(float pitchDegrees) {
    const float s = std::sin(glm::radians(pitchDegrees));
    // A pitch of 30 degrees gives 1 / 0.5 = 2. Near-level or upward pitches would blow up or flip
    // the sign, so they get 10, which 1 / s reaches at s = 0.1.
    return {1.0f, s > 0.1f ? 1.0f / s : 10.0f};
}

float CameraGestures::DragSpeedFor(float fieldOfViewDegrees, float minCameraDistance) {
    // With 60 degrees at distance 10, the view is 11.5 high, or about 0.006 per canvas unit.
    return 2.0f * std::tan(glm::radians(fieldOfViewDegrees) * 0.5f) * minCameraDistance / kReferenceHeight;
}

NavigationUI& CameraGestures::BuildNavigation(eng::Transform& parent) {
    eng::RectTransform& rect = eng::UiBuilder::CreateStretched("Navigation", parent);
    NavigationUI& navigation = rect.GetGameObject().AddComponent<NavigationUI>();
    BuildPad(rect.GetTransform(), "Drag Pad", "Horizontal Drag", "Vertical Drag",
             DragSensitivity(GameplayScene::kFreeCameraPitch));
    return navigation;
}

TouchAxisControl& CameraGestures::BuildOrbitPad(eng::Transform& parent) {
    return BuildPad(parent, "Orbit Pad", "Horizontal Rot", "Vertical Rot", kOrbitSensitivity);
}
