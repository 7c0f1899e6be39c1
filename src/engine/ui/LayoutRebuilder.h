#pragma once
// The layout pass: computes the sizes elements ask for, bottom-up, then lets content size
// fitters and layout groups place and size elements, top-down; the horizontal axis first,
// then the vertical one (so a wrapped label's height follows its final width). Finally it
// syncs every element's Transform with its RectTransform.
#include <vector>

#include "engine/ui/UiTypes.h"

namespace eng {

class RectTransform;

class LayoutRebuilder {
public:
    // Lays out `rect` and everything below it now, so sizes and positions are final within
    // the same frame (a bar of buttons built this frame has its width at once). The frame
    // passes call it for every root canvas.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);

    // The sizes `rect` asked for on `axis` (0 horizontal, 1 vertical) in the last pass that
    // computed them.
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);

private:
    friend class LayoutGroup;
    struct Node;
    static void Collect(RectTransform& rect, int parent, std::vector<Node>& nodes);
    static void CalculateInputs(const Node& node, bool needed, int axis);
    static void SyncTree(RectTransform& rect, const Rect* parentRect);
    static void SetInputs(RectTransform& rect, int axis, float min, float preferred, float flexible);
};

} // namespace eng
