#pragma once
// Turns this frame's touches and mouse into pointer events on interface elements, and
// answers what the interface has under a pointer.
//
// Place one EventSystem in the scene (the first one enabled is Current()). Once per frame,
// in the interface's pass of the systems' Update phase (frame step 7: after the Update
// hooks, routines and tweens, before LateUpdate; see CanvasUpdateSystem), after the layout
// is brought up to date, it ray casts every pointer and dispatches Enter/Exit, Down, Up,
// Click and the drag events described in EventHandlers.h.
//
// Pointers: each touch is the pointer of its fingerId; with no touch present the mouse is
// the pointer kMousePointerId (hover, and the primary button; with
// Input::simulateTouchWithMouse the primary button arrives as touch 0 instead).
// NOTE: game code that runs in Update hooks sees this frame's pointers before the pass
// does; the queries below ray cast on the spot, so they answer for this frame all the same.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

class EventSystem final : public Component {
public:
    static constexpr int kMousePointerId = -1;

    // How far (pixels) a pressed pointer moves before it starts dragging.
    float pixelDragThreshold = 10.0f;

    ~EventSystem() override;

    // The event system in use: the first enabled one on an active object; null when none.
    static EventSystem* Current();

    // Every hit at eventData.position on every canvas with a GraphicRaycaster, front-most
    // first (by drawing layer, then by drawing order within it). `results` is cleared first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // Whether the pointer is over an interface element now (a ray cast at its current
    // position). False for a pointer that is not present this frame.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    // Whether the pointer is down and went down on an interface element: such a touch
    // belongs to the interface, not to the battlefield, until it lifts.
    bool IsPointerCapturedByInterface(int pointerId) const;

    // The event system's record of a pointer that is down or hovering; null otherwise.
    const PointerEventData* GetPointerData(int pointerId) const;

    // Runs the frame's pointer processing (called by the interface's frame pass; once per frame).
    void Process();

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        // Objects the pointer is inside, from the hovered object up.
        std::vector<Ref<GameObject>> hovered;
        bool down = false;
        bool seen = false;
    };

    Pointer& GetPointer(int pointerId);
    void ProcessPointer(Pointer& pointer, glm::vec2 position, bool pressed, bool released, bool isTouch);
    void ProcessPress(Pointer& pointer, bool pressed, bool released, bool isTouch);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(Pointer& pointer, GameObject* newEnter);
    // Ends the pointer's press and drag (pointer-up, end-drag) with no click.
    void EndPressWithoutClick(Pointer& pointer);
    void ReleaseLost(Pointer& pointer);
    // The first hit at `position`, or an empty result.
    RaycastResult FirstHit(PointerEventData& data) const;
    bool PointerPosition(int pointerId, glm::vec2& position, bool& pressedThisFrame) const;

    std::map<int, std::unique_ptr<Pointer>> _pointers;
    long long _processedFrame = -1;
    bool _processing = false;
    bool _forgetPointers = false;
};

} // namespace eng
