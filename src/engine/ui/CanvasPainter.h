#pragma once
// Turns the canvases into one Dear ImGui draw list per frame: rounded rectangles, circles,
// fills, shadows and text, in drawing order, with rect masks as clip rectangles. Works
// without a GPU (the draw list is plain vertex data); UiRenderer hands it to the GPU.
//
// Rotated or scaled elements are drawn through their world matrix: shapes and text are
// emitted at their scaled size and the vertices turned about the element's pivot.
// NOTE: a rect mask clips to the axis-aligned screen box of its rect.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ui/UiTypes.h"

namespace eng {

class RenderTexture;

class CanvasPainter {
public:
    // What the last Paint produced.
    struct Stats {
        int layers = 0;
        int graphics = 0;
        int vertices = 0;
        int indices = 0;
        int commands = 0;
        // Screen box (origin bottom-left) of everything drawn; empty when nothing was.
        Rect drawnBounds;
    };

    // Answers the GPU texture of a render texture for images that show one; 0 (or no
    // resolver) draws the image's shape instead. Set by the renderer that owns the textures.
    static std::function<std::uintptr_t(const RenderTexture&)> textureResolver;

    CanvasPainter();
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // Builds this frame's draw list for every canvas, at the current screen size, with the
    // rects of the last layout pass (run CanvasUpdateSystem::UpdateLayout first).
    const Stats& Paint();
    const Stats& LastStats() const { return _stats; }

    // For the GPU backend inside src/engine/ui: the ImGuiContext* the painter draws with,
    // and the ImDrawData* of the last Paint.
    void* ImGuiContextHandle() const;
    void* DrawDataHandle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    Stats _stats;
};

} // namespace eng
