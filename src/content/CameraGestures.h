#pragma once
// The camera-gesture objects the battle screens' templates carry: the navigation gestures
// (NavigationUI with its drag pad) and the orbit pad of the spectating controls. Both are
// full-panel transparent pads behind the screen's buttons, so a touch that misses every
// button lands on them.
//
// Pad sensitivities, per canvas unit of finger movement (the reference screen is 1920
// units high):
//   drag    1 along x; 1 / sin(pitch) along y, so a vertical drag keeps the ground under
//           the finger although the camera looks down at it (CameraController's dragSpeed
//           matches one screen height to the view's height at the pivot, see DragSpeedFor)
//   orbit   a swipe across the screen's width turns the orbit about 270 degrees; one over
//           its height sweeps the orbit from top to bottom.
#include <glm/vec2.hpp>

namespace eng {
class Transform;
}
class NavigationUI;
class TouchAxisControl;

struct CameraGestures {
    static constexpr glm::vec2 kOrbitSensitivity{2.8f, 0.7f};

    // The drag pad's sensitivity for a free camera pitched down by `pitchDegrees`.
    static glm::vec2 DragSensitivity(float pitchDegrees);
    // The CameraController drag gain at `minCameraDistance` for a camera of this vertical
    // field of view: the view's height at the pivot, per canvas unit of the screen's height.
    static float DragSpeedFor(float fieldOfViewDegrees, float minCameraDistance);

    // The navigation gestures over the whole of `parent`.
    static NavigationUI& BuildNavigation(eng::Transform& parent);
    // A pad over the whole of `parent` feeding "Horizontal Rot" and "Vertical Rot".
    static TouchAxisControl& BuildOrbitPad(eng::Transform& parent);
};
