/*
 * Turns a camera's transform, clip planes and rect into matrices, and converts points between
 * world, viewport and screen space. PixelRect is the base of the pixel side: Aspect, the
 * projection and the screen conversions derive from it. Screen conversions go through viewport
 * space, so the projection maths lives in the viewport methods alone. Nothing is cached, so a
 * changed field or transform shows in the next call. Enabled cameras register themselves in one
 * shared list, which Main and AllCameras read.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTexture.h"

namespace eng {
namespace {
ActiveList<Camera>& Cameras() {
    static ActiveList<Camera> list;
    return list;
}

// A viewport point (x, y in [0, 1]) as normalised device coordinates.
glm::vec2 ViewportToNdc(const glm::vec2& viewport) { return viewport * 2.0f - 1.0f; }
} // namespace

Camera* Camera::Main() {
    const auto& all = Cameras().Items();
    for (Camera* c : all)
        if (c->GetGameObject().GetTag() == mainCameraTag) return c;
    return all.empty() ? nullptr : all.front();
}

const std::vector<Camera*>& Camera::AllCameras() { return Cameras().Items(); }

void Camera::OnEnable() { Cameras().Add(this, _activeSlot); }

// Order is kept on removal because Main falls back to the first camera in the list.
void Camera::OnDisable() { Cameras().Remove(this, _activeSlot, true); }

glm::ivec2 Camera::TargetSize() const {
    if (targetTexture) return {targetTexture->Width(), targetTexture->Height()};
    return {Screen::Width(), Screen::Height()};
}

// Both edges are rounded rather than the width, so cameras that share an edge neither overlap nor
// leave a gap. On a 721 pixel wide target, halves meeting at 0.5 both round 360.5 to 361, giving
// widths 361 and 360. The minimum of 1 keeps Aspect from dividing by zero.
glm::ivec4 Camera::PixelRect() const {
    const glm::vec2 size(TargetSize());
    const glm::vec2 lo = glm::clamp(glm::vec2(rect.x, rect.y), 0.0f, 1.0f);
    const glm::vec2 hi = glm::clamp(glm::vec2(rect.x + rect.z, rect.y + rect.w), 0.0f, 1.0f);
    const glm::ivec2 origin = glm::ivec2(glm::round(lo * size));
    const glm::ivec2 end = glm::ivec2(glm::round(hi * size));
    return {origin.x, origin.y, std::max(1, end.x - origin.x), std::max(1, end.y - origin.y)};
}

float Camera::Aspect() const {
    const glm::ivec4 r = PixelRect();
    return static_cast<float>(r.z) / static_cast<float>(r.w);
}

// Uses position and rotation only, so the transform's scale does not affect the view.
glm::mat4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    return glm::translate(glm::mat4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
}

// The inverse of CameraToWorldMatrix, built directly: undo the translation, then the rotation. The
// conjugate is the inverse only for a unit quaternion.
glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    return glm::mat4_cast(glm::conjugate(t.GetRotation())) *
           glm::translate(glm::mat4(1.0f), -t.GetPosition());
}

// Out-of-range settings are limited so the matrix stays invertible: a near plane of 0 becomes
// 0.0001, and the far plane is pushed beyond the near one. Depth runs from -1 to 1, which the
// unprojecting methods rely on. In orthographic mode, size 5 on a 720x1280 target spans 5 units up
// and 2.8125 sideways from the centre.
glm::mat4 Camera::ProjectionMatrix() const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    const float aspect = Aspect();
    if (orthographic) {
        const float h = orthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    const float fov = glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f));
    return glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane);
}

CameraView Camera::GetView() const {
    CameraView v;
    v.view = WorldToCameraMatrix();
    v.projection = ProjectionMatrix();
    v.viewProjection = v.projection * v.view;
    const Transform& t = GetTransform();
    v.position = t.GetPosition();
    const glm::quat r = t.GetRotation();
    v.forward = r * glm::vec3(0, 0, 1);
    v.right = r * glm::vec3(1, 0, 0);
    v.up = r * glm::vec3(0, 1, 0);
    v.viewport = PixelRect();
    // These limits must match those in ProjectionMatrix, or the reported planes would differ from
    // the ones drawn with.
    v.nearClip = std::max(nearClipPlane, 1e-4f);
    v.farClip = std::max(farClipPlane, v.nearClip + 1e-3f);
    return v;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& p) const {
    const glm::ivec4 r = PixelRect();
    return {(p.x - r.x) / static_cast<float>(r.z), (p.y - r.y) / static_cast<float>(r.w), p.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& p) const {
    const glm::ivec4 r = PixelRect();
    return {r.x + p.x * r.z, r.y + p.y * r.w, p.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewportPoint) const {
    const glm::vec2 ndc = ViewportToNdc(viewportPoint);
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * WorldToCameraMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // The inverse of a perspective matrix yields homogeneous points, so each is divided by its w
    // before the two are subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    const glm::vec3 d = glm::vec3(farPoint - nearPoint);
    const float length = glm::length(d);
    ray.direction = length > 0.0f ? d / length : GetTransform().Forward();
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(screenPoint, 0.0f))));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& worldPoint) const {
    const glm::vec4 viewPoint = WorldToCameraMatrix() * glm::vec4(worldPoint, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * viewPoint;
    // A point on the camera plane has no projection; report the centre at distance 0.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, viewPoint.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, viewPoint.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewportPoint) const {
    const glm::vec2 ndc = ViewportToNdc(glm::vec2(viewportPoint));
    const glm::mat4 inverseProjection = glm::inverse(ProjectionMatrix());
    glm::vec4 nearPoint = inverseProjection * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverseProjection * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    // Along the line through the pixel, the point whose camera-space z is the asked distance.
    const float span = farPoint.z - nearPoint.z;
    // Camera-space z grows linearly along this line. With planes at 0.3 and 1000, a distance of 10
    // gives t = 9.7 / 999.7, about 0.0097. Distances outside the planes extrapolate, since t is
    // not clamped.
    const float t = std::abs(span) > 1e-12f ? (viewportPoint.z - nearPoint.z) / span : 0.0f;
    const glm::vec3 cameraPoint = glm::mix(glm::vec3(nearPoint), glm::vec3(farPoint), t);
    return glm::vec3(CameraToWorldMatrix() * glm::vec4(cameraPoint, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

} // namespace eng
