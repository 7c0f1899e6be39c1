/*
 * Opens a window with its GL context and reports through `error` when it cannot. Open first has
 * StartVideo bring up SDL and the GL library, once per process, then works out a size that fits
 * the display and creates window and context together. Multisampling is part of that creation, so
 * dropping it means closing both and going round again. Close tears down whatever exists, which
 * lets Open's retry and failure paths share it with the destructor.
 */
#include "engine/app/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/GlApi.h"

namespace eng {
namespace {

// SDL keeps these attributes for the windows and contexts created later, so one call serves them
// all; Open itself changes only the multisampling pair. SDL_GL_SetAttribute needs the video
// subsystem running, which is why StartVideo initialises that first.
void RequestContextAttributes() {
#if defined(__ANDROID__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    // macOS grants a core profile context only when it is forward compatible.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// SDL's fallbacks when no windowing system answers; chosen on purpose only through
// SDL_VIDEODRIVER.
bool IsFallbackDriver(const char* driver) {
    // Building a std::string from a null pointer is undefined, so no driver becomes an empty name,
    // which matches none of the fallbacks.
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// A variable that is unset and one set to nothing read the same.
std::string EnvOrEmpty(const char* name) {
    const char* value = SDL_getenv(name);
    return value ? value : "";
}

// Prefers the area left free by taskbars and docks, then the whole display. If neither query gives
// a positive size, the design size stands in, so FitToDisplay still has something to divide up.
glm::ivec2 AvailableArea() {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
        return {bounds.w, bounds.h};
    if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) return {bounds.w, bounds.h};
    return {Window::designWidth, Window::designHeight};
}

// SDL's video subsystem and the GL library are loaded once and kept until the process
// ends: unloading them with the window closes the display connection and the GL driver,
// which every later window (tests open several) would load again, and after which the
// leak checker cannot name the driver's own allocations.
bool StartVideo(std::string& error) {
    static bool started = false;
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // Before loading: under EGL the profile decides whether the GL or the GLES library loads.
    RequestContextAttributes();
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("cannot load the OpenGL library: ") + SDL_GetError();
        // Undoes the initialisation above, so a later Open starts again from the beginning.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Set only once both steps have succeeded; after a failure the next call tries them again.
    started = true;
    return true;
}

// glGetString gives null when no context is current; the "?" keeps the callers' string building
// valid.
const char* GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "?";
}

} // namespace

Window::~Window() { Close(); }

std::string Window::NoDisplayMessage(const std::string& display) {
    std::string text =
        display.empty()
            ? "no display to open the game's window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
            : "no display to open the game's window on (cannot reach DISPLAY=" + display + ").\n";
    text += "  Run without a window:       ./scripts/play.sh --headless --frames 600\n"
            "  Or on a virtual display:    xvfb-run -a -s \"-screen 0 1280x1440x24\" ./scripts/play.sh "
            "--skip-logo "
            "--frames 60 --screenshot shot.png";
    return text;
}

bool Window::IsSoftwareRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The names below are lower case, so the renderer is lowered too. The cast to unsigned char
    // matters because std::tolower is undefined for negative values other than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "gdi generic"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

bool Window::Open(std::string& error, glm::ivec2 requested, int msaaSamples, bool msaaOnSoftware) {
    BS_ASSERT(!IsOpen());
    if (IsOpen()) return true;

    if (!StartVideo(error)) return false;
#if !defined(__ANDROID__)
    // The driver is known only after StartVideo. SDL stays up after this refusal, and another Open
    // reaches the same check again.
    if (IsFallbackDriver(SDL_GetCurrentVideoDriver()) && EnvOrEmpty("SDL_VIDEODRIVER").empty()) {
        error = NoDisplayMessage(EnvOrEmpty("DISPLAY"));
        return false;
    }
#endif

    const bool asked = requested.x > 0 && requested.y > 0;
    const glm::ivec2 available = AvailableArea();
    // An explicit request may fill the whole usable area, hence the share of 1.0; the design size
    // keeps the default margin.
    glm::ivec2 size = asked ? FitToDisplay(requested, available, 1.0)
                            : FitToDisplay({designWidth, designHeight}, available);
    if (asked && size != requested) {
        Log::Warning("the window " + std::to_string(requested.x) + "x" + std::to_string(requested.y) +
                     " does not fit the display (" + std::to_string(available.x) + "x" +
                     std::to_string(available.y) + " usable); opened at " + std::to_string(size.x) + "x" +
                     std::to_string(size.y) + ", the same shape scaled down");
    }
    // With multisampling first; a driver without a multisampled visual or context fails
    // the window or the context, and then it is opened again without.
    bool softwareWithout = false; // multisampling left off for a software renderer
    // Asking for 4 samples tries 4 and then 0. Asking for none gives two zeros, but the second is
    // not reached: a pass with 0 samples either breaks out with a context or returns the error.
    for (int samples : {msaaSamples > 1 ? msaaSamples : 0, 0}) {
        // These must be set before SDL_CreateWindow, because the pixel format is chosen with the
        // window. The zeros on the second pass clear what the first one asked for.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        _window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (_window) _context = SDL_GL_CreateContext(_window);
        if (_context && samples > 1 && !msaaOnSoftware) {
            SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
            // The name is copied into a string because the driver's text belongs to the context
            // that Close is about to delete.
            if (const std::string renderer = GlString(GL_RENDERER); IsSoftwareRenderer(renderer)) {
                Log::Info("multisampling off on the software renderer " + renderer +
                          " (it shades every sample on the CPU); --msaa turns it on");
                Close();
                softwareWithout = true;
                continue;
            }
        }
        if (_context) break;
        // Both the reason and which step failed are noted before Close, which nulls the window and
        // may overwrite SDL's error text.
        const bool windowFailed = !_window;
        const std::string why = SDL_GetError();
        Close();
        if (samples > 1) {
            Log::Warning(std::to_string(samples) + "x multisampling not available (" + why +
                         "); the window opens without it");
            continue;
        }
        error = windowFailed ? "cannot open the window: " + why
                             : "cannot create an OpenGL 3.3 core context: " + why;
        return false;
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    _samples = 0;
    // Asks what the driver really gave, which may differ from the request; without a multisample
    // buffer `_samples` stays 0.
    if (int buffers = 0; SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers) == 0 && buffers > 0)
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &_samples);
    // Stays quiet when multisampling was dropped for a software renderer, since that was already
    // logged.
    if (msaaSamples > 1 && _samples <= 1 && !softwareWithout)
        Log::Info("the window's framebuffer is not multisampled (the driver gave none)");
#if defined(GL_MULTISAMPLE) // desktop GL; GLES always resolves a multisampled framebuffer
    if (_samples > 1) glEnable(GL_MULTISAMPLE);
#endif
    // A window manager may still refuse the size; then the game lays out for what it got.
    if (glm::ivec2 got = Size(); asked && got != size) {
        Log::Warning("asked for a " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                     " window, got " + std::to_string(got.x) + "x" + std::to_string(got.y));
    }

    Log::Info(std::string("video driver ") + SDL_GetCurrentVideoDriver() + ", " + GlString(GL_RENDERER) +
              ", " + GlString(GL_VERSION) + (_samples > 1 ? ", " + std::to_string(_samples) + "x MSAA" : ""));
    return true;
}

// The context is released and deleted before the window it was made current on. Each handle is
// nulled, so a second call does nothing and a window whose context failed is still destroyed.
void Window::Close() {
    if (_context) {
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
}

void Window::Swap() {
    if (_window) SDL_GL_SwapWindow(_window);
}

void Window::SetVsync(bool on) {
    if (!_window) return;
    // The swap interval belongs to the current context, so this takes effect only after Open has
    // made one current. The flag keeps repeated calls from filling the log.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && !_vsyncWarned) {
        // Xvfb's software GL has no swap control; the frame-rate cap paces frames instead.
        _vsyncWarned = true;
        Log::Info(std::string("vsync setting not available: ") + SDL_GetError());
    }
}

// Gives 0 x 0 while no window is open, as DrawableSize does.
glm::ivec2 Window::Size() const {
    glm::ivec2 size{0, 0};
    if (_window) SDL_GetWindowSize(_window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size{0, 0};
    if (_window) SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

// Uses the tighter of the two sides for both, which keeps the shape. For 720x1280 on 1920x1080
// with a share of 0.9 the ratios are 2.4 and 0.759, so the scale is 0.759 and the result 547x972.
glm::ivec2 Window::FitToDisplay(glm::ivec2 design, glm::ivec2 available, double share) {
    // Also guards the divisions below against a zero side.
    if (design.x <= 0 || design.y <= 0) return {1, 1};
    double scale = std::min({1.0, share * available.x / design.x, share * available.y / design.y});
    // A negative available size would give a negative scale; at 0 both sides end up at the minimum
    // of 1.
    scale = std::max(scale, 0.0);
    return {std::max(1, static_cast<int>(std::lround(design.x * scale))),
            std::max(1, static_cast<int>(std::lround(design.y * scale)))};
}

} // namespace eng
