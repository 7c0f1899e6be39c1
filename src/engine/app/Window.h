#pragma once
// The game's one window with its GL context: OpenGL 3.3 core on the desktop, GLES 3.0 on
// Android. The first window starts SDL's video subsystem, which then stays up until exit.
#include <string>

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
    // On failure returns false with `error` set to one line saying what failed; the video
    // driver is SDL's choice (SDL_VIDEODRIVER=offscreen draws through EGL without X).
    bool Open(std::string& error);
    bool IsOpen() const { return _window != nullptr; }

    // Presents the back buffer.
    void Swap();
    // Asks for swaps synchronised to the display; logs once when the driver refuses.
    void SetVsync(bool on);

    // Size in window coordinates (what mouse events use) and in pixels (what GL draws).
    glm::ivec2 Size() const;
    glm::ivec2 DrawableSize() const;

    SDL_Window* Handle() const { return _window; }

    // `design` scaled down, keeping its shape, to fit inside 90 % of `available`
    // (never scaled up); each side at least 1.
    static glm::ivec2 FitToDisplay(glm::ivec2 design, glm::ivec2 available);

private:
    void Close();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsyncWarned = false;
};

} // namespace eng
