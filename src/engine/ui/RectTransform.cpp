/*
 * Turns anchors, pivot and sizeDelta into rectangles and keeps the Transform's local x/y in step
 * with anchoredPosition. A rect depends on the parent's rect, so GetRect climbs to the top of the
 * tree, while the layout pass hands the parent's rect down to the same helpers. SyncTransform
 * works in both directions: it first takes in a move made on the Transform, then writes the
 * anchored position back. Screen queries combine the current rect with the Transform's matrix, so
 * they need a sync after anchors or positions change.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"

namespace eng {

// The class is final, so the exact type test misses no subclass. The search at the end covers a
// RectTransform that is not the first component.
RectTransform* RectTransform::Of(const GameObject& object) {
    if (object.ComponentCount() > 0) {
        Component& first = object.GetComponentAt(0);
        // An exact type match is one pointer comparison; a dynamic_cast walks type names.
        if (typeid(first) == typeid(RectTransform)) return static_cast<RectTransform*>(&first);
    }
    return object.GetComponent<RectTransform>();
}

// Reuses the cached pointers while the component count and the last component's id are unchanged.
// The count starts at 0 but the object holds at least this component, so the first call does the
// search.
const RectTransform::Roles& RectTransform::GetRoles() const {
    const GameObject& object = GetGameObject();
    const size_t count = object.ComponentCount();
    const ObjectId last = count > 0 ? object.GetComponentAt(count - 1).GetId() : ObjectId{};
    if (count == _rolesCount && last == _rolesLast) return _roles;
    _roles = Roles{};
    for (size_t i = 0; i < count; ++i) {
        Component* c = &object.GetComponentAt(i);
        if (c == this) continue;
        // One component may fill both the graphic and the label role, so the one taken as graphic
        // is tested for label as well.
        if (!_roles.graphic)
            if ((_roles.graphic = dynamic_cast<Graphic*>(c))) {
                if (!_roles.label) _roles.label = dynamic_cast<Label*>(c);
                continue;
            }
        // A filled role skips its cast, so the first component of a kind is kept. A match ends the
        // tests for that component.
        if (!_roles.canvas)
            if ((_roles.canvas = dynamic_cast<Canvas*>(c))) continue;
        if (!_roles.canvasGroup)
            if ((_roles.canvasGroup = dynamic_cast<CanvasGroup*>(c))) continue;
        if (!_roles.mask)
            if ((_roles.mask = dynamic_cast<RectMask*>(c))) continue;
        if (!_roles.layoutGroup)
            if ((_roles.layoutGroup = dynamic_cast<LayoutGroup*>(c))) continue;
        if (!_roles.fitter)
            if ((_roles.fitter = dynamic_cast<ContentSizeFitter*>(c))) continue;
        if (!_roles.layoutElement) _roles.layoutElement = dynamic_cast<LayoutElement*>(c);
    }
    _rolesCount = count;
    _rolesLast = last;
    return _roles;
}

// Looks at the direct parent only: a plain object in between makes this element the top of its own
// tree.
RectTransform* RectTransform::GetParentRect() const {
    const Transform* parent = GetTransform().GetParent();
    return parent ? Of(parent->GetGameObject()) : nullptr;
}

// With a parent spanning -100 to 100 and anchors 0.25 and 0.75, the anchor points are -50 and 50;
// pivot 0.5 gives 0, pivot 0 gives -50. With equal anchors the pivot has no effect.
glm::vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const glm::vec2 anchorMinPoint = parentRect.Min() + parentRect.Size() * anchorMin;
    const glm::vec2 anchorMaxPoint = parentRect.Min() + parentRect.Size() * anchorMax;
    return anchorMinPoint + (anchorMaxPoint - anchorMinPoint) * pivot;
}

// A parent 200 wide, anchors 0 to 1 and sizeDelta -20 give a width of 180, and pivot 0.5 puts x at
// -90. Without a parent the anchors are ignored and sizeDelta is the size.
Rect RectTransform::RectFromParent(const Rect* parentRect) const {
    glm::vec2 size = sizeDelta;
    if (parentRect) size += parentRect->Size() * (anchorMax - anchorMin);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::GetRect() const {
    if (const RectTransform* parent = GetParentRect()) {
        const Rect parentRect = parent->GetRect();
        return RectFromParent(&parentRect);
    }
    return RectFromParent(nullptr);
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
    const Rect r = GetRect();
    const glm::mat4& m = GetTransform().LocalToWorldMatrix();
    const glm::vec2 local[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
}

// For a rotated element the box is larger than the rect: a 10 by 10 square turned by 45 degrees
// gives about 14.1 by 14.1.
Rect RectTransform::GetScreenBounds() const {
    glm::vec3 corners[4];
    GetWorldCorners(corners);
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect::MinMax(lo, hi);
}

// With anchoredPosition 10, sizeDelta 100 and pivot 0.25 on one axis, offsetMin is -15 and
// offsetMax is 85.
glm::vec2 RectTransform::GetOffsetMin() const { return anchoredPosition - sizeDelta * pivot; }

glm::vec2 RectTransform::GetOffsetMax() const {
    return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot);
}

// Moves the lower-left edges and keeps offsetMax. Continuing with offsets -15 and 85, setting 5
// gives delta 20, sizeDelta 80 and anchoredPosition 25, so the upper offset is still 25 + 60 = 85.
void RectTransform::SetOffsetMin(glm::vec2 offset) {
    const glm::vec2 delta = offset - GetOffsetMin();
    sizeDelta -= delta;
    anchoredPosition += delta * (glm::vec2(1.0f) - pivot);
}

// The mirror case: shifting the position by delta times pivot keeps offsetMin where it was.
void RectTransform::SetOffsetMax(glm::vec2 offset) {
    const glm::vec2 delta = offset - GetOffsetMax();
    sizeDelta += delta;
    anchoredPosition += delta * pivot;
}

// Solves the size formula for sizeDelta: a size of 150 in a parent 200 wide with anchors 0 to 1
// needs -50. With equal anchors or no parent, sizeDelta becomes the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    float parentSize = 0;
    if (const RectTransform* parent = GetParentRect()) parentSize = parent->GetSize()[i];
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::StretchToParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& localPoint) const {
    const glm::mat4& m = GetTransform().LocalToWorldMatrix();
    // The element's plane seen straight on from the screen: solve the 2x2 system of its x/y axes.
    const glm::vec2 ax(m[0]), ay(m[1]), origin(m[3]);
    const float det = ax.x * ay.y - ax.y * ay.x;
    // The projected axes are parallel or have no length, so no unique point exists; localPoint is
    // left unwritten.
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec2 d = screenPoint - origin;
    // Cramer's rule. With axes (2,0) and (0,2), origin (100,50) and screen point (110,54), d is
    // (10,4), det is 4 and the result is (5,2).
    localPoint = {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    glm::vec2 local;
    // The order matters: `local` has a value only when the conversion succeeded.
    return ScreenPointToLocalPoint(screenPoint, local) && GetRect().Contains(local);
}

Canvas* RectTransform::GetCanvas() const { return GetComponentInParent<Canvas>(); }

void RectTransform::Awake() { SyncTransform(); }

void RectTransform::SyncTransform() {
    if (const RectTransform* parent = GetParentRect()) {
        const Rect parentRect = parent->GetRect();
        SyncTransform(&parentRect);
    } else {
        SyncTransform(nullptr);
    }
}

void RectTransform::SyncTransform(const Rect* parentRect) {
    Transform& t = GetTransform();
    if (!parentRect) {
        // A root canvas places itself on the screen.
        if (const Canvas* canvas = GetRoles().canvas; canvas && canvas->IsRootCanvas()) return;
    }
    const glm::vec3 local = t.GetLocalPosition();
    const Transform* parent = t.GetParent();
    // A difference from the last written value counts as an outside move: 40 written and 55 found
    // adds 15 to anchoredPosition. The first sync and one after re-parenting skip this, because
    // the old value does not belong to the current parent's space.
    if (_synced && parent == _syncedParent && glm::vec2(local) != _writtenLocal)
        anchoredPosition += glm::vec2(local) - _writtenLocal;
    const glm::vec2 wanted = (parentRect ? AnchorReference(*parentRect) : glm::vec2(0.0f)) + anchoredPosition;
    // Only x and y are driven from here; the Transform's z is kept.
    if (wanted != glm::vec2(local)) t.SetLocalPosition({wanted, local.z});
    _writtenLocal = wanted;
    _syncedParent = parent;
    _synced = true;
}

} // namespace eng
