/*
 * Runs a layout pass over a subtree in three stages. Collect flattens the active elements into a
 * list with parents ahead of their children. For each axis the list is then walked backwards to
 * work out requested sizes and forwards to apply fitters and groups. SyncTree finally walks the
 * real hierarchy, writes the Transforms and stores the laid-out rects. The stages share the min,
 * preferred and flexible values kept on each RectTransform, so a size must be computed before a
 * fitter or group reads it.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Profile.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// An active element of the tree being laid out, with the components that take part.
struct LayoutRebuilder::Node {
    RectTransform* rect = nullptr;
    // These four are null when the component is absent or disabled.
    const LayoutGroup* group = nullptr;
    const ContentSizeFitter* fitter = nullptr;
    const Label* label = nullptr;
    const LayoutElement* element = nullptr;
    // Index of the parent in the node list, -1 for the element the pass started from.
    int parent = -1;
};

float LayoutRebuilder::GetMinSize(const RectTransform& rect, int axis) { return rect._layoutMin[axis]; }

float LayoutRebuilder::GetPreferredSize(const RectTransform& rect, int axis) {
    // A minimum above the preferred size wins: min 80 with preferred 50 answers 80.
    return std::max(rect._layoutMin[axis], rect._layoutPreferred[axis]);
}

float LayoutRebuilder::GetFlexibleSize(const RectTransform& rect, int axis) {
    return rect._layoutFlexible[axis];
}

void LayoutRebuilder::SetInputs(RectTransform& rect, int axis, float min, float preferred, float flexible) {
    rect._layoutMin[axis] = min;
    rect._layoutPreferred[axis] = preferred;
    rect._layoutFlexible[axis] = flexible;
}

// Depth-first, so a node is pushed before its descendants. A child without a RectTransform is
// skipped together with everything below it.
void LayoutRebuilder::Collect(RectTransform& rect, int parent, std::vector<Node>& nodes) {
    Node node;
    node.rect = &rect;
    node.parent = parent;
    const RectTransform::Roles& roles = rect.GetRoles();
    // GetRoles also reports disabled components, so they are filtered out here.
    auto enabled = [](const auto* c) { return c && c->IsEnabled() ? c : nullptr; };
    node.group = enabled(roles.layoutGroup);
    node.fitter = enabled(roles.fitter);
    node.label = enabled(roles.label);
    node.element = enabled(roles.layoutElement);
    // Children refer to this node by index, because push_back may reallocate the list and move the
    // nodes.
    const int index = static_cast<int>(nodes.size());
    nodes.push_back(node);
    const Transform& t = rect.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.GetChild(i)->GetGameObject();
        if (!child.IsActiveInHierarchy()) continue;
        if (RectTransform* r = RectTransform::Of(child)) Collect(*r, index, nodes);
    }
}

void LayoutRebuilder::CalculateInputs(const Node& node, bool needed, int axis) {
    // Only a parent group, the element's own group or its fitter reads these sizes.
    if (!needed && !node.fitter && !node.group) return;
    RectTransform& rect = *node.rect;
    float min = 0, preferred = 0, flexible = 0;
    // A group leaves its result in the rect's layout fields. It is read back so that the
    // LayoutElement below can override single values. An enabled group takes precedence over a
    // label.
    if (node.group) {
        node.group->CalcAlongAxis(rect, axis);
        min = rect._layoutMin[axis];
        preferred = rect._layoutPreferred[axis];
        flexible = rect._layoutFlexible[axis];
    } else if (node.label) {
        // A label asks for a preferred size only; its minimum and flexible sizes stay 0.
        preferred = axis == 0 ? node.label->GetPreferredWidth() : node.label->GetPreferredHeight();
    }
    if (const LayoutElement* e = node.element) {
        const float eMin = axis == 0 ? e->minWidth : e->minHeight;
        const float ePreferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float eFlexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        // A negative value means "not set" and keeps the computed one, while 0 is a real override.
        // A label 120 wide with preferredWidth -1 stays at 120, with 0 it asks for 0.
        if (eMin >= 0) min = eMin;
        if (ePreferred >= 0) preferred = ePreferred;
        if (eFlexible >= 0) flexible = eFlexible;
    }
    SetInputs(rect, axis, min, preferred, flexible);
}

// Hands each rect down to the children, which saves them the climb to the top that GetRect makes.
// Inactive children are synced too, although Collect left them out.
void LayoutRebuilder::SyncTree(RectTransform& rect, const Rect* parentRect) {
    rect.SyncTransform(parentRect);
    const Rect own = rect.RectFromParent(parentRect);
    rect._laidOutRect = own;
    const Transform& t = rect.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.GetChild(i)->GetGameObject();
        if (RectTransform* r = RectTransform::Of(child)) SyncTree(*r, &own);
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    PROFILE_SCOPE("Ui.Rebuild");
    std::vector<Node> nodes;
    Collect(rect, -1, nodes);
    for (int axis = 0; axis < 2; ++axis) {
        // Children come after their parent in `nodes`, so walking backwards sizes them first.
        for (size_t i = nodes.size(); i-- > 0;) {
            const Node& node = nodes[i];
            CalculateInputs(node, node.parent >= 0 && nodes[node.parent].group, axis);
        }
        // Parents come first here, so an element has its size from the group above before it
        // divides that size among its own children.
        for (const Node& node : nodes) {
            // The fitter goes before the group on the same object, since the group places children
            // inside the size the fitter sets. Modes other than these two leave the size alone.
            if (const ContentSizeFitter* fitter = node.fitter) {
                const ContentSizeFitter::FitMode mode =
                    axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
                const auto a = static_cast<RectTransform::Axis>(axis);
                if (mode == ContentSizeFitter::FitMode::MinSize)
                    node.rect->SetSizeWithCurrentAnchors(a, GetMinSize(*node.rect, axis));
                else if (mode == ContentSizeFitter::FitMode::PreferredSize)
                    node.rect->SetSizeWithCurrentAnchors(a, GetPreferredSize(*node.rect, axis));
            }
            if (node.group) node.group->SetChildrenAlongAxis(*node.rect, axis);
        }
    }
    // The parent lies outside this pass, so its rect is computed from its current fields.
    if (const RectTransform* parent = rect.GetParentRect()) {
        const Rect parentRect = parent->GetRect();
        SyncTree(rect, &parentRect);
    } else {
        SyncTree(rect, nullptr);
    }
}

} // namespace eng
