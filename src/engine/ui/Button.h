#pragma once
// A pressable control. onClick runs when a pointer that went down on the button comes up
// over it without having started a drag, while the button is interactable. onPointerDown
// runs when an interactable button is pressed; onPointerUp when that press ends, wherever
// the pointer is (a release outside the button included) and also when a drag (of a scroll
// view around the button, say) takes the pointer over.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

public: // engine hooks
    void OnDisable() override;

private:
    bool _pressAccepted = false;
};

} // namespace eng
