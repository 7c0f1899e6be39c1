/*
 * Moves the view by changing two things: the pivot's transform and the virtual camera's follow
 * distance. Zoom and FrameBattle set the distance through SetCameraDistance, so its limits hold
 * for both. Awake must run first, as the distance is read and written through the reference it
 * stores.
 */
#include "camera/CameraController.h"

#include <algorithm>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Transform.h"

void CameraController::Awake() { _thirdPersonFollow = vCam; }

float CameraController::CameraDistance() const {
    const eng::VirtualCamera* cam = _thirdPersonFollow.Get();
    return cam ? cam->thirdPersonFollow.cameraDistance : 0.0f;
}

// std::clamp needs the minimum not to exceed the maximum.
void CameraController::SetCameraDistance(float distance) {
    if (eng::VirtualCamera* cam = _thirdPersonFollow.Get())
        cam->thirdPersonFollow.cameraDistance = std::clamp(distance, minCameraDistance, maxCameraDistance);
}

void CameraController::Drag(const glm::vec3& movement) {
    eng::Transform* pivot = cameraFollow.Get();
    if (!pivot || minCameraDistance <= 0) return;
    // With dragSpeed 2, minimum 10 and distance 20 the gain is 4. The check above keeps the
    // divisor positive.
    const float gain = dragSpeed * CameraDistance() / minCameraDistance;
    const glm::vec3 v = pivot->TransformVector(movement * gain);
    const glm::vec3 p = pivot->GetPosition();
    const glm::vec3 candidate = p - v;
    // Refused whole rather than clamped, so the view never slides along an edge.
    if (candidate.x < minX || candidate.x > maxX || candidate.z < minZ || candidate.z > maxZ) return;
    pivot->SetPosition({candidate.x, p.y - v.y, candidate.z});
}

void CameraController::Rotate(float angle) {
    if (eng::Transform* pivot = cameraFollow.Get()) pivot->Rotate({0, angle, 0}, eng::Space::Self);
}

void CameraController::Zoom(float increment) { SetCameraDistance(CameraDistance() - increment); }

// A battle distance of 0 skips the pitch and pivot too. The pivot is placed directly, without
// Drag's rectangle test.
void CameraController::FrameBattle() {
    if (battleCameraDistance <= 0) return;
    SetCameraDistance(battleCameraDistance);
    if (eng::VirtualCamera* cam = vCam.Get(); cam && battleCameraPitch > 0)
        cam->thirdPersonFollow.pitch = battleCameraPitch;
    if (eng::Transform* pivot = cameraFollow.Get()) pivot->SetPosition(battlePivotPosition);
}
