#pragma once
// The forward renderer: an IWorldSystem whose Render phase draws every enabled camera
// (those with a targetTexture first, then the screen's, each group by ascending depth):
// the shadow map of Light::Main(), then the sky or clear colour, the opaque batches and
// the blended ones (particles, trails, translucent meshes). Objects sharing a mesh and a
// material are drawn by one instanced call (DrawList).
//
// The application creates it once a GL context exists (windowed runs) and registers it
// with the World; headless runs have no renderer and issue no GL calls at all.
// After Render the default framebuffer is bound with the full-screen viewport and GL's
// default state (no program, depth test, blending or culling; depth writes on), so systems
// of a later order (the interface) draw on top.
// NOTE: construct, initialise and destroy it while its GL context is current.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/Screenshot.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"

namespace eng {

// What the last frame drew.
struct RenderStats {
    // Every draw call of the frame: sky, shadow map and scene.
    int drawCalls = 0;
    // Of those, the shadow map's.
    int shadowDrawCalls = 0;
    // Instanced batches of the scene passes (one per mesh + material in view per camera).
    int batches = 0;
    // Objects, particles and trails drawn in the scene passes.
    int instances = 0;
    // Triangles drawn in the scene passes (shadow maps not counted).
    int64_t triangles = 0;
    // Triangles drawn into the shadow map.
    int64_t shadowTriangles = 0;
    int cameras = 0;
    // Wall time of Render: building the draw lists (culling, batching) and filling the
    // instance staging buffer, and the rest, spent issuing GL calls. A software driver does
    // part of its rasterising inside those calls and the rest at the swap.
    double prepareSeconds = 0;
    double submitSeconds = 0;
};

class Renderer final : public IWorldSystem {
public:
    // Among the systems' Render phases: the scene first, the interface (a higher order) on
    // top. Cameras have been placed by then (the Cameras phase runs before any Render).
    static constexpr int order = 0;

    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and makes the GPU objects; needs a current GL 3.3 core (or
    // GLES 3.0) context. On failure returns false with `error` saying what failed.
    bool Initialise(std::string& error);
    bool IsInitialised() const;

    // The initialised renderer that exists, or null (headless).
    static Renderer* Current();

    int Order() const override { return order; }
    void Render() override;

    const RenderStats& Stats() const;
    // The GL driver's renderer and version strings ("llvmpipe (LLVM 15.0.6, 256 bits); 4.5 (Core
    // Profile) Mesa 22.3.6"); empty before Initialise.
    std::string DeviceName() const;
    // Samples per pixel of the window's framebuffer (0: not multisampled); 0 before Initialise.
    int WindowSamples() const;

    // Waits until the GPU has finished everything issued (for timing).
    void Finish();
    // The pixels a camera drew into `texture`, top row first; empty if it was never drawn.
    RgbaImage ReadPixels(const RenderTexture& texture);
    // The GL texture name holding `texture`'s picture (for drawing it elsewhere, e.g. a
    // portrait in the interface); 0 if it was never drawn.
    uint32_t TextureHandle(const RenderTexture& texture) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace eng
