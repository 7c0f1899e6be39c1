#pragma once
// A perspective (or orthographic) view of the world, drawn by the renderer in order of
// `depth`, and the conversions between world, screen and viewport coordinates.
//
// The camera looks along its transform's +Z with +Y up (the left-handed world).
// Coordinates:
//   screen    pixels of the render target (the screen, or targetTexture), origin at the
//             bottom-left; z is the distance in front of the camera in world units.
//   viewport  the camera's rect as [0, 1] on both axes, origin at the bottom-left; same z.
// The screen size comes from Screen (the window's drawable size, or 720x1280 headless),
// so all of this works without a GPU.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Ray.h"

namespace eng {

class RenderTexture;

// What a camera draws behind the scene.
enum class CameraClearFlags {
    Sky,        // the sky gradient of RenderSettings
    SolidColor, // backgroundColor
    Depth,      // keeps the colour below (a camera drawn over another)
    Nothing,    // keeps colour and depth
};

// A camera's matrices and placement for one frame.
struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    // x, y, width, height in pixels of the target.
    glm::ivec4 viewport{0, 0, 1, 1};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
};

class Camera final : public Component {
public:
    // The tag that marks the main camera.
    static constexpr const char* mainCameraTag = "MainCamera";

    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw from the lowest depth up.
    float depth = 0.0f;
    // Layers this camera draws (bit i = layer i).
    uint32_t cullingMask = 0xFFFFFFFFu;
    // The part of the target drawn into: x, y, width, height in [0, 1].
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Draw into this texture instead of the screen; null for the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // The enabled camera tagged "MainCamera" (the first enabled one when none is tagged);
    // null when no camera is enabled.
    static Camera* Main();
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    // The size in pixels of what the camera draws into.
    glm::ivec2 TargetSize() const;
    // The camera's rect in pixels of the target: x, y, width, height (each side >= 1).
    glm::ivec4 PixelRect() const;
    int PixelWidth() const { return PixelRect().z; }
    int PixelHeight() const { return PixelRect().w; }
    float Aspect() const;

    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 CameraToWorldMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    CameraView GetView() const;

    // The ray from the near plane through a screen pixel (z of the point is ignored).
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const {
        return ScreenPointToRay(glm::vec2(screenPoint));
    }
    Ray ViewportPointToRay(const glm::vec2& viewportPoint) const;
    // z: the distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& worldPoint) const;
    // The world point at screen (x, y) and z units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screenPoint) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewportPoint) const;

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class ActiveList;
    int _activeSlot = -1;
};

} // namespace eng
