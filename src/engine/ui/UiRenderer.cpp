/*
 * Runs each frame in a fixed order: layout, a one-time start of the OpenGL backend if a context is
 * current, painting, then submission of the draw data. The backend works on whichever ImGui
 * context is current, so each call to it is wrapped in a scope that selects the painter's context
 * and restores the previous one.
 */
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/ui/CanvasUpdateSystem.h"

namespace eng {
namespace {

#if defined(__ANDROID__)
constexpr const char* kGlslVersion = "#version 300 es";
#else
constexpr const char* kGlslVersion = "#version 330 core";
#endif

// Makes the painter's ImGui context current for the scope.
class ContextScope {
public:
    explicit ContextScope(void* context) : _previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context));
    }
    ~ContextScope() { ImGui::SetCurrentContext(_previous); }

private:
    ImGuiContext* _previous;
};

} // namespace

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() { ReleaseGpu(); }

void UiRenderer::Render() {
    PROFILE_SCOPE("Ui.Render");
    CanvasUpdateSystem::UpdateLayout();
    const bool gl = SDL_GL_GetCurrentContext() != nullptr;
    // Starting is left to the first Render that finds a GL context. A failure is remembered, so it
    // is logged once and not retried every frame.
    if (gl && !_gpuReady && !_gpuFailed) {
        ContextScope scope(_painter.ImGuiContextHandle());
        if (ImGui_ImplOpenGL3_Init(kGlslVersion) && ImGui_ImplOpenGL3_CreateDeviceObjects()) {
            _gpuReady = true;
        } else {
            _gpuFailed = true;
            Log::Error("interface renderer: the OpenGL backend could not start; the interface is not drawn");
        }
    }
    _painter.Paint();
    if (!gl || !_gpuReady) return;
    ContextScope scope(_painter.ImGuiContextHandle());
    ImGui_ImplOpenGL3_RenderDrawData(static_cast<ImDrawData*>(_painter.DrawDataHandle()));
}

void UiRenderer::Shutdown() { ReleaseGpu(); }

void UiRenderer::ReleaseGpu() {
    // Makes a second call harmless: the destructor also comes here after Shutdown.
    if (!_gpuReady) return;
    // The backend's objects can only be deleted while their context is still current.
    if (SDL_GL_GetCurrentContext()) {
        ContextScope scope(_painter.ImGuiContextHandle());
        ImGui_ImplOpenGL3_Shutdown();
    }
    _gpuReady = false;
}

} // namespace eng
