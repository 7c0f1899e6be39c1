#pragma once
// Shows that a sideways scroll list holds more than its window: a thumb on a track below it,
// as wide as the visible share of the list and placed where the window is, and a chevron at
// each edge beyond which there is more to see. When everything fits, the track and the
// chevrons are hidden. Placed by the list's template on any object; reads the list each
// LateUpdate after the scroll has moved.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class RectTransform;
class ScrollRect;
} // namespace eng

class ScrollIndicator : public eng::Behaviour {
public:
    eng::Ref<eng::ScrollRect> scroll;
    // The track's rect; the thumb is its child, anchored at the track's left edge.
    eng::Ref<eng::RectTransform> track;
    eng::Ref<eng::RectTransform> thumb;
    eng::Ref<eng::GameObject> moreLeft;
    eng::Ref<eng::GameObject> moreRight;

    // The share of the list in view (0..1], and the window's place in it (0 at the left end,
    // 1 at the right), as last shown.
    float VisibleShare() const { return _share; }
    float Position() const { return _position; }

    void LateUpdate() override;

private:
    float _share = 1.0f;
    float _position = 0.0f;
};
