#pragma once
// Finds the graphics of a canvas under a screen point, for the EventSystem. It sits on a
// drawing layer's canvas and covers that layer and the layers below it in the hierarchy
// that carry no ray caster of their own.
//
// A graphic is hit when it is a raycastTarget, no canvas group above it switches
// blocksRaycasts off, the point lies inside its rect masks' clip, and the point lies on the
// graphic. Layers do not filter anything here: a hit on the "Ignore Raycast" layer is
// reported like any other, for callers to drop (see Utils::HasElementAtMousePos).
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

class Canvas;

class GraphicRaycaster final : public Component {
public:
    ~GraphicRaycaster() override;

    // Appends the hits at eventData.position (unsorted; the event system sorts them).
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // Enabled ray casters on active objects, in the order they were enabled.
    static const std::vector<GraphicRaycaster*>& All();

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace eng
