#pragma once
// Virtual cameras: placements a real camera can take. A CameraBrain on the real camera
// follows the live virtual camera — the enabled one (on an active object) with the highest
// priority, the most recently enabled winning a tie — and blends to a new live camera over
// its blend time on real (unscaled) time.
//
// Two bodies:
//   ThirdPersonFollow  behind the `follow` target, `cameraDistance` back along the target's
//                      forward, raised by `verticalArmLength`, pitched down by `pitch`
//                      degrees about the target's yaw; position damped on real time.
//   FreeLook           orbits `follow` on three rigs (top, middle, bottom: height and radius);
//                      xAxisValue is the angle around the target in degrees, yAxisValue picks
//                      the height from 0 (bottom rig) through 0.5 (middle) to 1 (top); it looks
//                      at the target raised by lookAtHeight.
//                      With `collision` on, the orbit is kept out of colliders: a sphere is
//                      cast from the look-at point out to the orbit's place and the camera
//                      stops where it would first touch a collider on the given layers that
//                      is not part of the followed object (so the near plane never cuts a
//                      body beside the camera); when the look-at point itself is crowded it
//                      goes out to the first free place beyond instead.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {

class Collider;
class Transform;

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;
};

enum class VirtualCameraBody { ThirdPersonFollow, FreeLook };

struct ThirdPersonFollowSettings {
    float cameraDistance = 10.0f;
    float verticalArmLength = 0.0f;
    float pitch = 40.0f;   // degrees, looking down
    float damping = 0.15f; // seconds to close most of the gap; 0 = rigid
};

struct FreeLookRig {
    float height = 0.0f;
    float radius = 5.0f;
};

struct FreeLookSettings {
    float xAxisValue = 0.0f; // degrees around the target
    float yAxisValue = 0.5f; // 0 bottom .. 1 top
    FreeLookRig topRig{6.0f, 3.0f};
    FreeLookRig middleRig{2.5f, 6.0f};
    FreeLookRig bottomRig{0.4f, 4.0f};
    float lookAtHeight = 1.0f;
};

struct CameraCollisionSettings {
    bool enabled = false;
    // Kept clear around the camera: above the near plane's corner distance.
    float radius = 0.45f;
    uint32_t layers = 0;
    // The cast starts this far out from the look-at point (inside the followed body).
    float minDistance = 0.5f;
};

class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    float fieldOfView = 60.0f;
    Ref<Transform> follow;
    VirtualCameraBody body = VirtualCameraBody::ThirdPersonFollow;
    ThirdPersonFollowSettings thirdPersonFollow;
    FreeLookSettings freeLook;
    CameraCollisionSettings collision;

    // Where this camera wants the real camera this frame (advancing its damping by dt).
    CameraPose Evaluate(float unscaledDeltaTime);
    // The same without damping: the place it is heading to.
    CameraPose TargetPose() const;
    // Forgets the damped state, so the next Evaluate starts at the target pose.
    void SnapToTarget() { _hasState = false; }

    // The live candidate among enabled virtual cameras, or null.
    static VirtualCamera* Highest();

    void OnEnable() override;
    void OnDisable() override;

private:
    // How far from `from` towards `to` (normalised `dir`, distance `length`) the camera may go.
    float FreeDistance(const glm::vec3& from, const glm::vec3& dir, float length) const;
    bool Blocked(const glm::vec3& at) const;

    mutable std::vector<Collider*> _overlaps;
    glm::vec3 _dampedPosition{0.0f};
    bool _hasState = false;
    uint64_t _enabledStamp = 0;
};

} // namespace eng
