#pragma once
// The interfaces a component implements to receive pointer events from the EventSystem.
// A handler is called only while its component is enabled and its object active. Every
// component of the receiving object that implements an interface gets the event.
//
// Who receives what (the event system walks from the hit object up to the root and takes
// the first object with a matching handler):
//   Enter / Exit          every object on the way between the old and the new hovered object
//   Down                  the first object that handles Down (else the first that handles Click)
//   Up                    the object that took the press, wherever the pointer is released
//   Click                 the object that took the press, when released over it without a drag
//   InitializePotentialDrag, BeginDrag, Drag, EndDrag   the first object that handles Drag
// Every call happens inside the event system's pass of the frame (see EventSystem.h). A
// handler may destroy or deactivate anything, its own object included.
#include "engine/ui/PointerEventData.h"

namespace eng {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    // Right after the press, before any movement.
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace eng
