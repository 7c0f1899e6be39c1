#include "engine/app/Application.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/app/AppLifecycle.h"
#include "engine/app/FrameClient.h"
#include "engine/app/InputPump.h"
#include "engine/app/Screenshot.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/GlApi.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"

namespace eng {
namespace {

// The clear colour of clients that draw without the renderer.
constexpr float kSkyRed = 0.53f;
constexpr float kSkyGreen = 0.74f;
constexpr float kSkyBlue = 0.93f;

// How long a minimised window sleeps waiting for events, in milliseconds.
constexpr int kPausedWaitMs = 100;

struct LoopState {
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool headless = false;
    long long frameCount = 0;
};

LoopState& State() {
    static LoopState state;
    return state;
}

class WorldClient final : public FrameClient {
public:
    void Frame(double unscaledDeltaSeconds) override { World::Current().Frame(unscaledDeltaSeconds); }
    void ApplicationFocus(bool focused) override { World::Current().NotifyApplicationFocus(focused); }
    void ApplicationPause(bool paused) override { World::Current().NotifyApplicationPause(paused); }
    void ApplicationQuit() override { World::Current().NotifyApplicationQuit(); }
};

bool FrameLimitReached(const AppOptions& options) {
    return options.frames > 0 && State().frameCount >= options.frames;
}

int RunHeadless(const AppOptions& options, FrameClient& client) {
    Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight);
    while (!FrameLimitReached(options) && !State().quitRequested) {
        client.Frame(Application::headlessDeltaSeconds);
        ++State().frameCount;
    }
    client.ApplicationQuit();
    return static_cast<int>(ExitCode::Ok);
}

// The renderer of a windowed World run: registered with the World while the window's GL
// context exists, and unregistered and destroyed before the context goes.
class WorldRenderer {
public:
    bool Start(std::string& error) {
        _renderer = std::make_unique<Renderer>();
        if (!_renderer->Initialise(error)) {
            _renderer.reset();
            return false;
        }
        World::Current().AddSystem(*_renderer);
        // The interface draws over the scene (a later Render order), while the context lives.
        _ui = std::make_unique<UiRenderer>();
        World::Current().AddSystem(*_ui);
        return true;
    }
    ~WorldRenderer() {
        if (_ui && World::HasCurrent()) {
            _ui->Shutdown(); // its GL objects go with the context
            World::Current().RemoveSystem(*_ui);
        }
        if (_renderer && World::HasCurrent()) World::Current().RemoveSystem(*_renderer);
    }
    bool Active() const { return _renderer != nullptr; }

private:
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<UiRenderer> _ui;
};

class WindowedLoop {
public:
    WindowedLoop(const AppOptions& options, FrameClient& client)
        : _options(options), _client(client), _lifecycle(client),
          _drawsWorld(dynamic_cast<WorldClient*>(&client) != nullptr) {}

    int Run() {
        std::string error;
        if (!_window.Open(error)) {
            Log::Error(error);
            return static_cast<int>(ExitCode::Failure);
        }
        _window.SetVsync(true);
        UpdateView();
        WorldRenderer renderer;
        if (_drawsWorld && !renderer.Start(error)) {
            Log::Error(error);
            return static_cast<int>(ExitCode::Failure);
        }

        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 previous = 0;
        bool closed = false;
        bool screenshotWritten = false;

        while (!FrameLimitReached(_options) && !State().quitRequested) {
            if (!PumpEvents()) {
                closed = true;
                break;
            }
            if (_lifecycle.Paused()) {
                SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
                previous = 0;
                continue;
            }

            const Uint64 frameStart = SDL_GetPerformanceCounter();
            // The first frame, and the first after a pause, count one nominal frame.
            const double delta = previous == 0 || _options.fixedClock
                                     ? Application::headlessDeltaSeconds
                                     : static_cast<double>(frameStart - previous) / frequency;
            previous = frameStart;

            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, _view.drawableSize.x, _view.drawableSize.y);
            // The renderer clears (to the sky) itself, in the World's Render phase.
            if (!renderer.Active()) {
                glClearColor(kSkyRed, kSkyGreen, kSkyBlue, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            }
            _client.Frame(delta);
            ++State().frameCount;

            // The back buffer is undefined after the swap, so the picture is taken before it.
            if (!_options.screenshotPath.empty() && FrameLimitReached(_options)) {
                if (!SaveScreenshot(_options.screenshotPath)) {
                    _window.Swap();
                    _client.ApplicationQuit();
                    return static_cast<int>(ExitCode::Failure);
                }
                screenshotWritten = true;
                Log::Info("screenshot written to '" + _options.screenshotPath.string() + "'");
            }
            _window.Swap();
            Pace(frameStart, frequency);
        }

        _client.ApplicationQuit();
        if (!_options.screenshotPath.empty() && !screenshotWritten) {
            Log::Error("no screenshot written to '" + _options.screenshotPath.string() + "': the " +
                       (closed ? std::string("window was closed") : std::string("game quit")) + " after " +
                       std::to_string(State().frameCount) + " of " + std::to_string(_options.frames) +
                       " frames");
            return static_cast<int>(ExitCode::Failure);
        }
        return static_cast<int>(ExitCode::Ok);
    }

private:
    // Handles every pending event; false once the application is asked to quit.
    bool PumpEvents() {
        bool keepRunning = true;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (_input.Handle(event, _view)) continue;
            switch (event.type) {
                case SDL_QUIT:
                case SDL_APP_TERMINATING:
                    keepRunning = false;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    _input.CancelTouches();
                    _lifecycle.SetPaused(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    _lifecycle.SetPaused(false);
                    break;
                case SDL_WINDOWEVENT:
                    HandleWindowEvent(event.window);
                    break;
                default:
                    break;
            }
        }
        return keepRunning;
    }

    void HandleWindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                _lifecycle.SetFocused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                _input.CancelTouches();
                _lifecycle.SetFocused(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                _lifecycle.SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                _lifecycle.SetPaused(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateView();
                break;
            default:
                break;
        }
    }

    void UpdateView() {
        _view.windowSize = _window.Size();
        _view.drawableSize = _window.DrawableSize();
        Screen::SetSize(_view.drawableSize.x, _view.drawableSize.y);
    }

    // Waits out the rest of the frame when a target frame rate is set.
    void Pace(Uint64 frameStart, double frequency) {
        const int target = State().targetFrameRate;
        if (target < 1) return;
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        const double remaining = 1.0 / target - elapsed;
        if (remaining > 0.001) SDL_Delay(static_cast<Uint32>(remaining * 1000.0));
    }

    const AppOptions& _options;
    FrameClient& _client;
    AppLifecycle _lifecycle;
    Window _window;
    InputPump _input;
    ViewMetrics _view;
    bool _drawsWorld;
};

} // namespace

int Application::Run(const AppOptions& options) {
    BS_ASSERT(World::HasCurrent());
    if (!World::HasCurrent()) return static_cast<int>(ExitCode::Failure);
    WorldClient client;
    return Run(options, client);
}

int Application::Run(const AppOptions& options, FrameClient& client) {
    LoopState& state = State();
    state.quitRequested = false;
    state.headless = options.headless;
    state.frameCount = 0;
    if (options.headless) return RunHeadless(options, client);
    WindowedLoop loop(options, client);
    return loop.Run();
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond < 1 ? -1 : framesPerSecond;
}

int Application::TargetFrameRate() { return State().targetFrameRate; }

void Application::Quit() { State().quitRequested = true; }

bool Application::IsHeadless() { return State().headless; }

long long Application::FrameCount() { return State().frameCount; }

} // namespace eng
