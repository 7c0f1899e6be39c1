/*
 * Keeps the enabled virtual cameras in one shared list, picks the one in charge and computes where
 * it wants to be. Evaluate takes the ideal pose from TargetPose and damps its position, carrying
 * that position from call to call. For a free look camera TargetPose also shortens the orbit
 * through FreeDistance, which probes points along the line with Blocked.
 */
#include "engine/cameras/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace eng {
namespace {
// Holds plain pointers, so a camera must pass through OnDisable before it is destroyed.
std::vector<VirtualCamera*>& Enabled() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
uint64_t g_stamp = 0;
} // namespace

void VirtualCamera::OnEnable() {
    _enabledStamp = ++g_stamp;
    // Makes the next Evaluate snap to the target instead of gliding from a stale position.
    _hasState = false;
    Enabled().push_back(this);
}

void VirtualCamera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// On equal priority the camera enabled last wins, by its larger stamp. Null when none is enabled.
VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Enabled())
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->_enabledStamp > best->_enabledStamp))
            best = c;
    return best;
}

CameraPose VirtualCamera::TargetPose() const {
    CameraPose pose;
    pose.fieldOfView = fieldOfView;
    const Transform* target = follow.Get();
    if (!target) {
        pose.position = GetTransform().GetPosition();
        pose.rotation = GetTransform().GetRotation();
        return pose;
    }
    const glm::vec3 pivot = target->GetPosition();
    if (body == VirtualCameraBody::ThirdPersonFollow) {
        // Only the yaw is taken, so a target that tilts does not tip the camera.
        const float yaw = target->GetEulerAngles().y;
        pose.rotation = QuatFromEuler({thirdPersonFollow.pitch, yaw, 0});
        // Raises the pivot, then backs off along the view direction. With no pitch or yaw, an arm
        // of 2 and a distance of 5 give an offset of (0, 2, -5).
        pose.position = pivot + glm::vec3(0, thirdPersonFollow.verticalArmLength, 0) -
                        pose.rotation * glm::vec3(0, 0, thirdPersonFollow.cameraDistance);
        return pose;
    }
    // Free look: interpolate the rigs by the vertical value, place on the circle, look at.
    const float y = std::clamp(freeLook.yAxisValue, 0.0f, 1.0f);
    const FreeLookRig& a = y < 0.5f ? freeLook.bottomRig : freeLook.middleRig;
    const FreeLookRig& b = y < 0.5f ? freeLook.middleRig : freeLook.topRig;
    // Rescales each half to 0..1: 0.25 is midway from bottom to middle, 0.75 midway from middle to
    // top. At 0.5 both halves give the middle rig, so there is no jump.
    const float t = y < 0.5f ? y * 2.0f : (y - 0.5f) * 2.0f;
    const float height = Lerp(a.height, b.height, t);
    const float radius = Lerp(a.radius, b.radius, t);
    const glm::quat around = QuatFromEuler({0, freeLook.xAxisValue, 0});
    pose.position = pivot + glm::vec3(0, height, 0) - around * glm::vec3(0, 0, radius);
    const glm::vec3 lookAt = pivot + glm::vec3(0, freeLook.lookAtHeight, 0);
    if (collision.enabled && collision.layers != 0) {
        const glm::vec3 out = pose.position - lookAt;
        const float length = glm::length(out);
        if (length > 1e-4f)
            pose.position = lookAt + out * (FreeDistance(lookAt, out / length, length) / length);
    }
    const glm::vec3 dir = lookAt - pose.position;
    // A camera sitting on its look-at point has no direction to look in, so it keeps the orbit's
    // yaw.
    pose.rotation = glm::dot(dir, dir) > 1e-10f ? LookRotation(dir) : around;
    return pose;
}

bool VirtualCamera::Blocked(const glm::vec3& at) const {
    Physics::OverlapSphere(at, collision.radius, _overlaps, collision.layers,
                           QueryTriggerInteraction::Ignore);
    const Transform* own = follow.Get();
    for (const Collider* c : _overlaps) {
        const Transform& t = c->GetTransform();
        // The followed object and its children do not block their own camera.
        if (!own || (&t != own && !t.IsChildOf(*own))) return true;
    }
    return false;
}

// Walks outwards from the look-at point and returns the distance at which to place the camera.
float VirtualCamera::FreeDistance(const glm::vec3& from, const glm::vec3& dir, float length) const {
    const float start = std::min(collision.minDistance, length);
    // Half a radius per step makes neighbouring spheres overlap; the floor keeps a tiny radius
    // from needing endless samples.
    const float step = std::max(collision.radius * 0.5f, 0.05f);
    float lastFree = -1.0f;
    bool blockedBeforeFree = false;
    for (float d = start;; d = std::min(d + step, length)) {
        if (!Blocked(from + dir * d)) {
            // Out of a crowd around the look-at point: the first free place.
            if (blockedBeforeFree) return d;
            lastFree = d;
        } else if (lastFree >= 0.0f) {
            // Closer in than the first contact, refined between the last free sample and it.
            float lo = lastFree, hi = d;
            // `lo` stays free and `hi` blocked; four halvings cut a gap of 0.1 to about 0.006.
            for (int i = 0; i < 4; ++i) {
                const float mid = 0.5f * (lo + hi);
                (Blocked(from + dir * mid) ? hi : lo) = mid;
            }
            return lo;
        } else {
            blockedBeforeFree = true;
        }
        if (d >= length) break;
    }
    // Free all the way, or nowhere free: the orbit's own place.
    return length;
}

CameraPose VirtualCamera::Evaluate(float unscaledDeltaTime) {
    CameraPose pose = TargetPose();
    const float damping = body == VirtualCameraBody::ThirdPersonFollow ? thirdPersonFollow.damping : 0.0f;
    if (!_hasState || damping <= 0.0f) {
        _dampedPosition = pose.position;
        _hasState = true;
        return pose;
    }
    // Exponential approach: about 99% of the gap closed after `damping` seconds.
    const float k = 1.0f - std::exp(-4.6f * std::max(0.0f, unscaledDeltaTime) / damping);
    // Only the position lags; the rotation applies at once. With a damping of 0.5, a 0.016 second
    // frame closes about 14% of the gap.
    _dampedPosition += (pose.position - _dampedPosition) * k;
    pose.position = _dampedPosition;
    return pose;
}

} // namespace eng
