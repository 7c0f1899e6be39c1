#pragma once
// An on-screen touch pad: an interface element (with a graphic that takes the pointer,
// usually transparent) that turns the movement of the finger held on it into two named
// virtual axes (eng::Input::SetVirtualAxis).
//
// Each axis reads the finger's movement over the last frame in canvas units (reference
// 1080 x 1920) times its sensitivity: x to the right and y upwards are positive. With no
// finger on the pad, or while two or more fingers are down (a pinch or twist, which the
// gesture component decodes itself), both axes read 0.
//
// Timing: the event system delivers the frame's movement after the Update hooks, so the
// pad publishes it in LateUpdate and readers see it in the next frame's Update: one frame
// late, and never lost or counted twice.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

class TouchAxisControl : public eng::Behaviour,
                         public eng::IPointerDownHandler,
                         public eng::IPointerUpHandler,
                         public eng::IInitializePotentialDragHandler,
                         public eng::IDragHandler {
public:
    // Set in the template.
    std::string horizontalAxis;
    std::string verticalAxis;
    // Axis value per canvas unit of movement, per axis.
    glm::vec2 sensitivity{1.0f, 1.0f};

    // Whether a finger (or the mouse) is held on the pad.
    bool IsHeld() const { return _pointerId != kNoPointer; }

    void OnPointerDown(eng::PointerEventData& eventData) override;
    void OnPointerUp(eng::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(eng::PointerEventData& eventData) override;
    void OnDrag(eng::PointerEventData& eventData) override;

public: // engine hooks
    void LateUpdate() override;
    // Releases the finger and sets both axes to 0.
    void OnDisable() override;

private:
    static constexpr int kNoPointer = -1000;
    void Publish(glm::vec2 value);

    int _pointerId = kNoPointer;
    glm::vec2 _pending{0.0f};
    glm::vec2 _published{0.0f};
};
