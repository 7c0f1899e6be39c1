#pragma once
// Walks a drawing layer the way it is drawn, for the renderer and the ray caster alike:
// parents before children, siblings by sibling index, skipping inactive objects, disabled
// graphics, switched-off canvases and canvases below that draw as layers of their own. Each graphic comes
// with the combined state of the canvas groups and the clip of the rect masks above it.
#include <vector>

#include "engine/ui/UiTypes.h"

namespace eng {

class Canvas;
class Graphic;

struct CanvasItem {
    // Valid for the current frame only.
    Graphic* graphic = nullptr;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool clipped = false;
    // Screen-space clip when `clipped`.
    Rect clip;
};

class CanvasTraversal {
public:
    // Appends the graphics of `layer` in drawing order.
    static void Collect(const Canvas& layer, std::vector<CanvasItem>& out);
};

} // namespace eng
