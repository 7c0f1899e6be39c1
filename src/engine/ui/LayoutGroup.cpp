/*
 * Arranges child rects in a row or column in two passes per axis. CalcAlongAxis sums up what the
 * children need and hands the totals to LayoutRebuilder; SetChildrenAlongAxis later reads the
 * totals back and writes each child's anchors, size and position. Both use LayoutChildren and
 * ChildSizes, so they agree on which children count and how large they are. On the group's own
 * axis children share the space one after another; on the other axis each is fitted by itself.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void LayoutGroup::LayoutChildren(const RectTransform& self, std::vector<RectTransform*>& out) const {
    out.clear();
    const Transform& t = self.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.GetChild(i)->GetGameObject();
        if (!child.IsActiveInHierarchy()) continue;
        RectTransform* rect = RectTransform::Of(child);
        if (!rect) continue;
        // ignoreLayout has effect only while its LayoutElement is enabled.
        if (const LayoutElement* e = rect->GetRoles().layoutElement; e && e->IsEnabled() && e->ignoreLayout)
            continue;
        out.push_back(rect);
    }
    if (reverseArrangement) std::reverse(out.begin(), out.end());
}

void LayoutGroup::ChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand,
                             float& min, float& preferred, float& flexible) const {
    // A child whose size is not controlled counts with its present sizeDelta as both minimum and
    // preferred size, so it cannot shrink.
    if (!controlSize) {
        min = child.sizeDelta[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutRebuilder::GetMinSize(child, axis);
        preferred = LayoutRebuilder::GetPreferredSize(child, axis);
        flexible = LayoutRebuilder::GetFlexibleSize(child, axis);
    }
    // Gives each child at least one share of the spare space, while a larger flexible value keeps
    // its weight.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void LayoutGroup::CalcAlongAxis(RectTransform& self, int axis) const {
    const float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True on the axis across the arrangement: width for a vertical group, height for a horizontal
    // one.
    const bool alongOtherAxis = IsVertical() != (axis == 1);
    std::vector<RectTransform*> children;
    LayoutChildren(self, children);
    for (const RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the arrangement the children lie side by side, so the largest one decides
            // instead of the sum.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after each child, one too many: three children of 50 with spacing 10
    // come to 180 and are brought back to 170, plus padding. An empty group has none to remove.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred from falling below minimum, which the interpolation in SetChildrenAlongAxis
    // relies on.
    totalPreferred = std::max(totalMin, totalPreferred);
    LayoutRebuilder::SetInputs(self, axis, totalMin, totalPreferred, totalFlexible);
}

float LayoutGroup::StartOffset(const RectTransform& self, int axis, float requiredSpaceWithoutPadding) const {
    const float requiredSpace =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    // With size 400, padding 20 on both sides and content of 200, the surplus is 160; an alignment
    // of 0.5 then starts the content at 20 + 80 = 100. A negative surplus shifts it the other way,
    // so overflow is shared out by the same alignment.
    const float surplus = self.GetSize()[axis] - requiredSpace;
    const float alignment =
        axis == 0 ? HorizontalAlignment(childAlignment) : VerticalAlignment(childAlignment);
    return (axis == 0 ? padding.left : padding.top) + surplus * alignment;
}

namespace {

// Anchors the child to the parent's top-left corner on `axis` and puts its edge `pos` in
// from there (from the left, or down from the top).
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Both anchors must coincide for sizeDelta to be the child's actual size.
    child.anchorMin[axis] = child.anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.sizeDelta[axis] = size;
    // Positions refer to the pivot, and y points up. With pos 10, size 40 and pivot 0.5, x becomes
    // 30 and y becomes -30.
    child.anchoredPosition[axis] =
        axis == 0 ? pos + size * child.pivot[axis] : -pos - size * (1.0f - child.pivot[axis]);
}

} // namespace

void LayoutGroup::SetChildrenAlongAxis(RectTransform& self, int axis) const {
    const float size = self.GetSize()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignmentOnAxis =
        axis == 0 ? HorizontalAlignment(childAlignment) : VerticalAlignment(childAlignment);
    const bool alongOtherAxis = IsVertical() != (axis == 1);
    std::vector<RectTransform*> children;
    LayoutChildren(self, children);

    if (alongOtherAxis) {
        const float innerSize = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // Flexible children may fill the inner space, others stop at their preferred size:
            // with 200 inside, minimum 50 and preferred 120, the result is 200 or 120. The inner
            // max keeps the clamp's upper bound from dropping below its lower one.
            const float requiredSpace =
                std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float startOffset = StartOffset(self, axis, requiredSpace);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, startOffset, requiredSpace);
            } else {
                // The child keeps its own size and is aligned within the space worked out for it:
                // 60 in a space of 100 at alignment 0.5 moves in by 20.
                const float offsetInCell = (requiredSpace - child->sizeDelta[axis]) * alignmentOnAxis;
                SetChildAlongAxis(*child, axis, startOffset + offsetInCell, child->sizeDelta[axis]);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    // CalcAlongAxis has to run on this axis first, since these are the totals it handed over.
    const float totalMin = LayoutRebuilder::GetMinSize(self, axis);
    const float totalPreferred = LayoutRebuilder::GetPreferredSize(self, axis);
    const float totalFlexible = LayoutRebuilder::GetFlexibleSize(self, axis);
    const float surplusSpace = size - totalPreferred;
    if (surplusSpace > 0) {
        // Spare space either shifts the whole run by the alignment, when no child is flexible, or
        // is split by weight: 100 spare with weights 1 and 3 gives 25 and 75. The zero test also
        // guards the division.
        if (totalFlexible == 0)
            pos = StartOffset(self, axis,
                              totalPreferred - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        else
            itemFlexibleMultiplier = surplusSpace / totalFlexible;
    }
    float minMaxLerp = 0;
    // Says how far the children can grow from minimum to preferred: totals of 100 and 300 in a
    // size of 200 give 0.5, so a child of 20 to 60 gets 40. Below the total minimum it stays 0 and
    // the children run past the edge. Equal totals skip the division by zero.
    if (totalMin != totalPreferred)
        minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta[axis]) * alignmentOnAxis;
            SetChildAlongAxis(*child, axis, pos + offsetInCell, child->sizeDelta[axis]);
        }
        // Advances by the computed space, not the child's own size, so an uncontrolled child still
        // takes up its full share.
        pos += childSize + spacing;
    }
}

} // namespace eng
