#pragma once
// The game's one window with its GL context: OpenGL 3.3 core on the desktop, GLES 3.0 on
// Android. The first window starts SDL's video subsystem, which then stays up until exit.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace eng {

class Window {
public:
    // The portrait phone shape the window asks for before fitting it to the display.
    static constexpr int designWidth = 720;
    static constexpr int designHeight = 1280;
    static constexpr const char* title = "Battle Sandbox";

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL video, opens the resizable window and makes its GL context current.
    // `requested` (window coordinates) is kept when the display can hold it and otherwise
    // scaled down keeping its shape, with a log line saying so; 0 x 0 opens the design size
    // fitted to 90 % of the display. On failure returns false with `error` saying what failed.
    // The video driver is SDL's choice, but without a display SDL would quietly fall back to
    // its offscreen driver and run with no window anyone can see: that is refused (error
    // starts with NoDisplayMessage()) unless SDL_VIDEODRIVER names the driver explicitly
    // (SDL_VIDEODRIVER=offscreen draws through EGL without X on purpose).
    // `msaaSamples` > 1 asks for a multisampled framebuffer; when the driver has none the
    // window opens without it and a log line says so (Samples() tells what it got). On a
    // software renderer (IsSoftwareRenderer) it opens without it too, and says why, unless
    // `msaaOnSoftware`.
    bool Open(std::string& error, glm::ivec2 requested = {0, 0}, int msaaSamples = 0,
              bool msaaOnSoftware = false);
    bool IsOpen() const { return _window != nullptr; }

    // Presents the back buffer.
    void Swap();
    // Asks for swaps synchronised to the display; logs once when the driver refuses.
    void SetVsync(bool on);

    // Size in window coordinates (what mouse events use) and in pixels (what GL draws).
    glm::ivec2 Size() const;
    glm::ivec2 DrawableSize() const;

    SDL_Window* Handle() const { return _window; }
    // Samples per pixel of the window's framebuffer (0: not multisampled).
    int Samples() const { return _samples; }

    // Whether GL_RENDERER names a rasteriser that runs on the CPU (Mesa's llvmpipe, softpipe
    // and swrast, SwiftShader, Windows' GDI Generic), where every extra sample is shaded by
    // the processor.
    static bool IsSoftwareRenderer(std::string_view glRenderer);

    // `design` scaled down, keeping its shape, to fit inside `share` of `available`
    // (never scaled up); each side at least 1.
    static glm::ivec2 FitToDisplay(glm::ivec2 design, glm::ivec2 available, double share = 0.9);

    // The lines printed when there is no display to open the window on: what is missing,
    // then how to run without one. `display` is $DISPLAY (empty when unset).
    static std::string NoDisplayMessage(const std::string& display);

private:
    void Close();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsyncWarned = false;
    int _samples = 0;
};

} // namespace eng
