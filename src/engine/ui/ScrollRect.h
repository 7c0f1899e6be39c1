#pragma once
// A scroll view: `content` moves inside `viewport` (this object's rect when empty) as the
// pointer drags it, horizontally and/or vertically. Released, it keeps moving with inertia
// and slows down; pulled past its edges it stretches with a rubber-band feel (Elastic) and
// springs back, stops at the edges (Clamped) or goes anywhere (Unrestricted). Put a RectMask
// on the viewport to clip the content to it.
//
// Motion is on real time (it keeps working while the game's time scale is 0) and runs in
// LateUpdate; the content's anchoredPosition is what moves. When content is smaller than
// the viewport it is kept in place as the content's pivot says (top for a top pivot).
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class RectTransform;

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes to spring back (Elastic).
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed kept after one second.
    float decelerationRate = 0.135f;
    // Runs with the normalized position whenever the content moves.
    UiEvent<glm::vec2> onValueChanged;

    // Content speed in canvas units per second.
    glm::vec2 velocity{0.0f};
    bool IsDragging() const { return _dragging; }
    void StopMovement() { velocity = glm::vec2(0.0f); }

    // Where the view is over the content on each axis: 0 at the left / bottom end, 1 at the
    // right / top end. The setter moves the content there at once.
    glm::vec2 GetNormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float GetVerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    RectTransform* GetViewRect() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

public: // engine hooks
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 Size() const { return max - min; }
    };
    // The content's and the viewport's boxes in the viewport's space; a content smaller than
    // the view is grown to it around its pivot.
    void UpdateBounds(Bounds& view, Bounds& contentBounds) const;
    // How far the content (moved by `delta`) must move back to sit inside the view.
    glm::vec2 CalculateOffset(const Bounds& view, const Bounds& contentBounds, glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    bool LocalPointerPosition(const PointerEventData& eventData, glm::vec2& local) const;

    bool _dragging = false;
    glm::vec2 _pointerStart{0.0f};
    glm::vec2 _contentStart{0.0f};
    glm::vec2 _previousPosition{0.0f};
    bool _hasPrevious = false;
};

} // namespace eng
