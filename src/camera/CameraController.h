#pragma once
// The free camera over the battlefield: a virtual camera follows an invisible pivot
// (cameraFollow) from its third-person-follow distance D. Dragging slides the pivot over the
// ground inside a rectangle of the ground plane, zooming changes D within its limits, and
// rotating turns the pivot about its up axis. NavigationUI turns the player's gestures into
// these calls.
//
// Scene-scoped: the gameplay scene places one; a reload starts again from the scene's values.
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "foundation/Singleton.h"

namespace eng {
class Transform;
class VirtualCamera;
} // namespace eng

class CameraController : public SingletonDestroy<CameraController> {
public:
    // Set in the scene.
    // Drag gain at the minimum camera distance (world units per unit of drag).
    float dragSpeed = 0;
    // The pivot the virtual camera follows.
    eng::Ref<eng::Transform> cameraFollow;
    eng::Ref<eng::VirtualCamera> vCam;
    // The allowed range (inclusive) of the pivot's world x and z.
    float minX = 0;
    float maxX = 0;
    float minZ = 0;
    float maxZ = 0;
    // The limits (inclusive) of the follow distance.
    float minCameraDistance = 0;
    float maxCameraDistance = 0;
    // The view FrameBattle moves to: the follow distance (0: stay) and the pivot's position.
    float battleCameraDistance = 0;
    // The battle view's pitch in degrees, low enough to show some sky (0: keep the pitch).
    float battleCameraPitch = 0;
    glm::vec3 battlePivotPosition{0.0f};

    // Slides the pivot against `movement` (x, y, z in the pivot's local space), faster the
    // farther the camera is. A move that would leave the rectangle is refused whole.
    void Drag(const glm::vec3& movement);
    // Turns the pivot by `angle` degrees about its own up axis.
    void Rotate(float angle);
    // Brings the camera `increment` units closer, within the distance limits.
    void Zoom(float increment);

    // Moves the view to the battle's framing (the virtual camera's damping eases it there).
    void FrameBattle();

    // The follow distance D; 0 without a virtual camera.
    float CameraDistance() const;
    // Sets D, clamped to the distance limits.
    void SetCameraDistance(float distance);

public: // engine hooks
    // Takes the virtual camera's third-person-follow body. Replaces the singleton's
    // creation step: the instance is found by Instance's lookup.
    void Awake() override;

private:
    // The camera whose third-person-follow body holds D.
    eng::Ref<eng::VirtualCamera> _thirdPersonFollow;
};
