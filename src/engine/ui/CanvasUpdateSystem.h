#pragma once
// The interface's per-frame pass. It joins the current World by itself when the first
// canvas or event system is enabled, and runs in the systems' Update phase (frame step 7:
// after the Update hooks, routines and tweens; before LateUpdate):
//   1. every root canvas takes the screen's size and scale (Canvas::UpdateRootPlacement);
//   2. the layout of every canvas is rebuilt (layout groups, content size fitters) and
//      every element's Transform is synced with its RectTransform;
//   3. the current EventSystem processes the frame's pointers.
// The renderer repeats steps 1 and 2 right before drawing, so what LateUpdate moved (a
// scroll view's inertia) is drawn in the same frame.
#include "engine/core/World.h"

namespace eng {

class CanvasUpdateSystem final : public IWorldSystem {
public:
    // Interface events run after the other Update-phase systems (animation and the like).
    static constexpr int kOrder = 900;

    // Adds the pass to the current World unless it is already there.
    static void EnsureRegistered();
    // Steps 1 and 2 above, for every enabled canvas.
    static void UpdateLayout();

    int Order() const override { return kOrder; }
    void Update() override;
    void Shutdown() override;
};

} // namespace eng
