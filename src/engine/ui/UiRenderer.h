#pragma once
// Draws the interface over the 3D scene: a world system whose Render phase comes after the
// 3D renderer's (kOrder). Each frame it brings the layout up to date, builds the draw list
// with a CanvasPainter and, when a GL context is current, hands it to Dear ImGui's OpenGL 3
// backend. Without a GL context (headless) it only builds the draw list, so nothing of the
// interface's layout, text measuring or hit testing depends on a GPU.
//
// The application adds one to the World when it opens a window:
//   eng::UiRenderer ui;  World::Current().AddSystem(ui);
// and removes it (or lets the World end) before the window closes.
#include <memory>

#include "engine/core/World.h"
#include "engine/ui/CanvasPainter.h"

namespace eng {

class UiRenderer final : public IWorldSystem {
public:
    // After the 3D renderer (which draws in Render at order 0).
    static constexpr int kOrder = 1000;

    UiRenderer();
    ~UiRenderer() override;

    int Order() const override { return kOrder; }
    void Render() override;
    void Shutdown() override;

    const CanvasPainter& Painter() const { return _painter; }
    // Whether the GL backend is running (a context was current at a Render).
    bool HasGpu() const { return _gpuReady; }

private:
    void ReleaseGpu();

    CanvasPainter _painter;
    bool _gpuReady = false;
    bool _gpuFailed = false;
};

} // namespace eng
