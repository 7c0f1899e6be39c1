#pragma once
// What the event system knows about one pointer (a finger, or the mouse) and what a ray
// cast against the interface found under it.
#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {

class EventSystem;
class Graphic;

// One graphic under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    // The drawing layer's sortingOrder, its place among all layers (higher is in front) and
    // the graphic's place within its layer's drawing (higher is in front).
    int sortingOrder = 0;
    int layerIndex = 0;
    int depth = 0;
    glm::vec2 screenPosition{0.0f};

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
public:
    enum class InputButton { Left, Right, Middle };

    explicit PointerEventData(EventSystem* eventSystem = nullptr) : eventSystem(eventSystem) {}

    EventSystem* eventSystem;
    // The finger's id for touches; kMousePointerId for the mouse.
    int pointerId = -1;
    InputButton button = InputButton::Left;
    // Current screen position (pixels, origin bottom-left) and movement since the last frame.
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    // Where the press started.
    glm::vec2 pressPosition{0.0f};

    // The front-most hit under the pointer now, and under the pointer when it went down.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object the pointer is over (the hit object), the object that took the press (the
    // first one up from the hit that handles pointer-down or click), and the one that takes
    // drags.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;

    // A release over the pressed object still counts as a click (cleared once a drag starts).
    bool eligibleForClick = false;
    bool dragging = false;
    // Drags begin only after the pointer moved the event system's threshold; a drag handler
    // may clear this when the drag is about to start (sliders follow at once).
    bool useDragThreshold = true;
    int clickCount = 0;

    // Whether the pointer has moved this frame.
    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

} // namespace eng
