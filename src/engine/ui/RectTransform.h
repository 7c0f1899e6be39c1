#pragma once
// The rectangle of an interface element, placed relative to its parent's rectangle.
//
// Every interface element is a scene object with a RectTransform; it is activated,
// deactivated, re-parented and destroyed like any object, and its sibling order (the
// Transform's) is its drawing order. Rotation and scale come from the object's Transform;
// the position in the plane comes from the fields below:
//
//   anchors      anchorMin/anchorMax, fractions of the parent's rect (0,0 bottom-left,
//                1,1 top-right). Equal anchors pin a point; different ones stretch.
//   size         parent size * (anchorMax - anchorMin) + sizeDelta.
//   position     the pivot (a fraction of this rect) sits at anchoredPosition from the
//                point `pivot` of the anchor rectangle.
//
// All of these are in the parent's units (canvas units below a canvas). GetRect answers
// the rectangle in the element's own space, with the pivot at the origin.
//
// The toolkit keeps the Transform's local x/y equal to the anchor reference plus
// anchoredPosition (SyncTransform; the interface's frame passes do it for every element).
// NOTE: a move of the Transform's local position made by other code (a tween on the
// transform, say) is taken over into anchoredPosition at the next sync; re-parenting keeps
// anchoredPosition (the anchored place in the new parent), not the world position.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class GameObject;
class Graphic;
class Label;
class LayoutElement;
class LayoutGroup;
class RectMask;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};

    // The rectangle in this element's own space (pivot at the origin), from the parent's
    // current rectangle.
    Rect GetRect() const;
    // The rectangle as the last layout pass computed it, for the drawing that follows it.
    const Rect& GetLaidOutRect() const { return _laidOutRect; }
    glm::vec2 GetSize() const { return GetRect().Size(); }
    // The parent's RectTransform, or null at the top of an interface tree.
    RectTransform* GetParentRect() const;
    // The four corners in world (screen) space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 corners[4]) const;
    // The axis-aligned screen-space box around the world corners.
    Rect GetScreenBounds() const;

    // The edges relative to the anchors: offsetMin is the bottom-left corner's offset from
    // the anchorMin point, offsetMax the top-right corner's offset from the anchorMax point.
    glm::vec2 GetOffsetMin() const;
    glm::vec2 GetOffsetMax() const;
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);
    // Makes the rect `size` long on `axis` without moving the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Fills the parent: anchors 0..1, no offsets.
    void StretchToParent();

    // The screen point in this element's own space; false when the element is seen edge-on.
    bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& localPoint) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // The nearest canvas on this object or above it (null outside any canvas).
    Canvas* GetCanvas() const;

    // Writes the Transform's local x/y from anchoredPosition now (after taking over any
    // outside move of the local position, see the note above). Cheap when nothing changed.
    void SyncTransform();

    // The toolkit's components on this object (the first of each kind, enabled or not), for
    // the frame passes: found once, and again whenever the object's components change.
    struct Roles {
        Canvas* canvas = nullptr;
        CanvasGroup* canvasGroup = nullptr;
        RectMask* mask = nullptr;
        Graphic* graphic = nullptr;
        LayoutGroup* layoutGroup = nullptr;
        ContentSizeFitter* fitter = nullptr;
        Label* label = nullptr;
        LayoutElement* layoutElement = nullptr;
    };
    const Roles& GetRoles() const;
    // The RectTransform of `object` (null when it has none); quick when it is the object's
    // first component, as UiBuilder makes it.
    static RectTransform* Of(const GameObject& object);

public: // engine hooks
    void Awake() override;

private:
    friend class LayoutRebuilder;
    // The point of the anchor rectangle that anchoredPosition is measured from, in the
    // parent's space.
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    // GetRect given the parent's rect (null at the top of a tree).
    Rect RectFromParent(const Rect* parentRect) const;
    void SyncTransform(const Rect* parentRect);

    // What the last sync wrote, to recognise moves made by others.
    glm::vec2 _writtenLocal{0.0f};
    const Transform* _syncedParent = nullptr;
    bool _synced = false;

    Rect _laidOutRect;
    mutable Roles _roles;
    // What the roles were found for: the object's component count and its last component.
    mutable size_t _rolesCount = 0;
    mutable ObjectId _rolesLast;

    // Layout inputs computed by the layout pass: min, preferred, flexible per axis.
    float _layoutMin[2] = {0, 0};
    float _layoutPreferred[2] = {0, 0};
    float _layoutFlexible[2] = {0, 0};
};

} // namespace eng
