#pragma once
// Places the active children of its rect in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup), first child first (left to right, top to bottom), with `spacing`
// between them and `padding` inside the rect. The group anchors each child it places to its
// own top-left corner and writes the child's anchoredPosition (and its size on an axis it
// controls).
//
// Child sizes along each axis: with childControl... the group sets them from the children's
// layout sizes (min, preferred, flexible: from LayoutElement, labels, nested groups), else
// the children keep their own size; with childForceExpand... every child takes a share of
// the leftover space. Across the row (or column) children are aligned by childAlignment.
// The group offers its content's size as its own preferred size, so a ContentSizeFitter on
// the same object can size the rect to it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class RectTransform;

class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    // Places the last child first.
    bool reverseArrangement = false;

    virtual bool IsVertical() const = 0;

protected:
    LayoutGroup() = default;

private:
    friend class LayoutRebuilder;
    // The children the group places, in placement order.
    void LayoutChildren(const RectTransform& self, std::vector<RectTransform*>& out) const;
    // Computes the group's own min/preferred/flexible size on `axis` from its children's.
    void CalcAlongAxis(RectTransform& self, int axis) const;
    // Places and sizes the children on `axis`.
    void SetChildrenAlongAxis(RectTransform& self, int axis) const;
    void ChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;
    float StartOffset(const RectTransform& self, int axis, float requiredSpaceWithoutPadding) const;
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    bool IsVertical() const override { return true; }
};

} // namespace eng
