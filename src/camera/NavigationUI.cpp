/*
 * Reads touches, virtual axes and the mouse once per frame and turns them into calls on the camera
 * controller. Two fingers zoom and rotate in the same frame; any other touch count drags. The
 * mouse gestures run after either branch and keep their own state from frame to frame.
 */
#include "camera/NavigationUI.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "camera/CameraController.h"
#include "engine/input/Input.h"

float NavigationUI::SignedAngle(glm::vec2 from, glm::vec2 to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN,
    // hence the clamp.
    const float angle = std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * 57.29578f;
    return from.x * to.y - from.y * to.x >= 0 ? angle : -angle;
}

void NavigationUI::OnEnable() {
    // Starts from the present mouse position, so movement made while this was inactive does not
    // count as a twist.
    _lastMouse = eng::Input::MousePosition();
    _twisting = false;
}

void NavigationUI::Update() {
    CameraController* controller = CameraController::Instance();
    if (!controller) return;
    if (eng::Input::TouchCount() == 2) {
        const eng::Touch t0 = eng::Input::GetTouch(0);
        const eng::Touch t1 = eng::Input::GetTouch(1);
        const glm::vec2 cur = t0.position - t1.position;
        // Each finger's previous position is its current one minus its delta. If the vector goes
        // from (100, 0) to (0, 100), the angle is +90 degrees.
        const glm::vec2 prev = (t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition);
        controller->SetCameraDistance(controller->CameraDistance() +
                                      (glm::length(cur) - glm::length(prev)) * kPinchGain);
        controller->Rotate(SignedAngle(prev, cur));
    } else {
        const float x = eng::Input::GetAxis("Horizontal Drag");
        const float z = eng::Input::GetAxis("Vertical Drag");
        controller->Drag({x, 0, z});
    }
    DesktopGestures();
}

void NavigationUI::DesktopGestures() {
    // Used without a null check because Update, the caller, has already returned if there is no
    // controller.
    CameraController* controller = CameraController::Instance();
    const glm::vec2 wheel = eng::Input::MouseScrollDelta();
    if (wheel.y != 0) {
        // A notch away from the user spreads the "fingers": the camera comes closer.
        controller->SetCameraDistance(controller->CameraDistance() +
                                      wheel.y * kPixelsPerWheelNotch * kPinchGain);
    }
    const glm::vec2 mouse = eng::Input::MousePosition();
    const bool held = eng::Input::GetMouseButton(eng::Input::kSecondaryButton);
    // The press frame only records where the drag starts.
    if (held && _twisting) controller->Rotate((mouse.x - _lastMouse.x) * kDegreesPerPixel);
    _twisting = held;
    _lastMouse = mouse;
}
