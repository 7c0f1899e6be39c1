#pragma once
// A surface that interface elements are drawn on.
//
// A root canvas (one with no canvas above it) covers the whole screen as an overlay: each
// frame it sets its own RectTransform to the screen size in canvas units (the screen
// divided by the scale factor of its CanvasScaler, 1 without one) and places its Transform
// so that world space is screen pixels. A canvas below another is an ordinary element of
// its parent unless overrideSorting is set, in which case it is drawn (and hit) as its own
// layer with its own sortingOrder.
//
// Switching the Canvas component off (not its object) hides everything drawn on it and
// stops the pointer from hitting it; the objects stay active.
//
// Drawing order: the root canvases and the overriding ones by ascending sortingOrder
// (higher on top; ties in the order they were enabled), each drawing its elements in
// hierarchy order (parents before children, siblings by sibling index).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

class Camera;
class RectTransform;

class Canvas final : public Component {
public:
    ~Canvas() override;

    // Drawing layer among the canvases; higher is drawn later, on top.
    int sortingOrder = 0;
    // For a canvas below another one: draw as its own layer with its own sortingOrder.
    bool overrideSorting = false;
    // The camera the interface is bound to (set by the panel manager). Overlay canvases are
    // drawn over the whole screen whatever it is.
    Ref<Camera> worldCamera;

    // No canvas above it on an active object.
    bool IsRootCanvas() const;
    // The root canvas of this one (itself when it is a root).
    Canvas* RootCanvas() const;
    // Drawn as a layer of its own: a root canvas, or an overriding one.
    bool IsDrawingLayer() const { return IsRootCanvas() || overrideSorting; }
    // Screen pixels per canvas unit (the root canvas's scaler decides).
    float ScaleFactor() const;
    RectTransform* GetRectTransform() const;

    // Sizes and places a root canvas on the screen (see above). The frame passes call it;
    // does nothing for a nested canvas.
    void UpdateRootPlacement();

    // Enabled canvases on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& AllCanvases();
    // The drawing layers in drawing order (bottom first).
    static void DrawingOrder(std::vector<Canvas*>& out);

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;

private:
    int _enableSerial = 0;
};

} // namespace eng
