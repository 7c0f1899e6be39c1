#pragma once
// The camera gestures of navigation mode, decoded once per frame while its object is active
// (the screens deactivate it while placing or erasing units and while spectating):
//
//   two fingers down    pinch: D += (|c0 - c1| - |q0 - q1|) * -0.03 (spreading the fingers
//                       100 pixels brings the camera 3 units closer), clamped to the
//                       controller's limits; twist: the pivot turns by the signed angle
//                       from the previous to the current finger-to-finger vector
//                       (counter-clockwise on the screen is positive). No drag.
//   otherwise           drag by the "Horizontal Drag" / "Vertical Drag" axes, which the
//                       touch pad inside this object feeds (0 with no finger on it).
//
// On a desktop also: the mouse wheel zooms as a pinch of kPixelsPerWheelNotch per notch,
// and a drag with the right button held twists by kDegreesPerPixel per pixel moved sideways.
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"

class NavigationUI : public eng::Behaviour {
public:
    // The pinch gain: camera distance per pixel of finger spread.
    static constexpr float kPinchGain = -0.03f;
    static constexpr float kPixelsPerWheelNotch = 80.0f;
    static constexpr float kDegreesPerPixel = 0.25f;

    // The signed angle in degrees from `from` to `to` (screen vectors, y up): positive
    // counter-clockwise, 0 when either is (nearly) zero.
    static float SignedAngle(glm::vec2 from, glm::vec2 to);

public: // engine hooks
    void OnEnable() override;
    void Update() override;

private:
    void DesktopGestures();

    glm::vec2 _lastMouse{0.0f};
    bool _twisting = false;
};
