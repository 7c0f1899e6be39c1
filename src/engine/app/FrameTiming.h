#pragma once
// What one frame of the loop cost and drew, measured by the loop itself (always on; a few
// clock reads per frame) and handed to the frame observer after the frame (see
// Application::SetFrameObserver). Headless frames fill only the times; they draw nothing.
//
// The windowed wall time splits into the driver's part (glSeconds: the renderer's GL calls,
// the interface's wait for the driver and the swap; a software driver such as llvmpipe
// rasterises there) and ours (ownCpuSeconds: events, the update phases, culling, batching,
// filling the instance buffer, the interface's layout and draw-list build).
// NOTE: the interface's GL calls are not timed one by one: the part of its Render during
// which the loop's thread was off the CPU (waiting for the driver's threads) counts as the
// driver's, the rest (its few GL calls' own CPU work included) as ours.
#include <cstdint>

namespace eng {

struct FrameTiming {
    // From the start of the frame (before the events) to the end of the swap.
    double wallSeconds = 0;
    // wallSeconds minus glSeconds.
    double ownCpuSeconds = 0;
    // renderSubmitSeconds, the interface's wait (uiSeconds - uiCpuSeconds) and swapSeconds.
    double glSeconds = 0;
    // Of the renderer's Render: draw-list building and instance staging, then GL submission.
    double renderPrepareSeconds = 0;
    double renderSubmitSeconds = 0;
    // The interface renderer's Render (layout, draw-list build, GL submission), and the loop
    // thread's CPU time within it.
    double uiSeconds = 0;
    double uiCpuSeconds = 0;
    // Presenting the frame (the driver finishes the frame here).
    double swapSeconds = 0;
    // CPU time of every thread of the process during the frame, the driver's threads included.
    double processCpuSeconds = 0;
    // Draw calls of the scene (shadow map and sky included) and of the interface.
    int drawCalls = 0;
    int uiDrawCalls = 0;
    // Triangles of the scene passes, the shadow map's and the interface's.
    int64_t triangles = 0;
    int64_t shadowTriangles = 0;
    int64_t uiTriangles = 0;
};

} // namespace eng
