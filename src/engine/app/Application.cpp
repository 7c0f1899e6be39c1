#include "engine/app/Application.h"

#include "engine/input/Input.h"

#include <SDL.h>
#include <imgui.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/AppLifecycle.h"
#include "engine/app/FrameClient.h"
#include "engine/app/InputPump.h"
#include "engine/app/Screenshot.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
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

// Shared by the loops and the static Application functions. The target rate, observer and last
// timing carry over from one run to the next, as Run resets just the other fields.
struct LoopState {
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool headless = false;
    bool fixedClock = false;
    long long frameCount = 0;
    Application::FrameObserver observer;
    FrameTiming lastFrame;
};

// Built on first use, so the setters work before Run is called.
LoopState& State() {
    static LoopState state;
    return state;
}

using LoopClock = std::chrono::steady_clock;

double Seconds(LoopClock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuClockSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    // For example, 2 s and 500,000,000 ns give 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
// CPU seconds used so far by every thread of the process.
double ProcessCpuSeconds() { return CpuClockSeconds(CLOCK_PROCESS_CPUTIME_ID); }
// CPU seconds used so far by the calling thread.
double ThreadCpuSeconds() { return CpuClockSeconds(CLOCK_THREAD_CPUTIME_ID); }

void FinishFrame(const FrameTiming& timing) {
    LoopState& state = State();
    // Stored first, so an observer that calls LastFrameTiming sees this frame.
    state.lastFrame = timing;
    if (state.observer) state.observer(timing);
}

// Looks up the current World at each call, so one must exist throughout the run. WindowedLoop also
// tests for this type to decide whether to create the renderer.
class WorldClient final : public FrameClient {
public:
    void Frame(double unscaledDeltaSeconds) override { World::Current().Frame(unscaledDeltaSeconds); }
    void ApplicationFocus(bool focused) override { World::Current().NotifyApplicationFocus(focused); }
    void ApplicationPause(bool paused) override { World::Current().NotifyApplicationPause(paused); }
    void ApplicationQuit() override { World::Current().NotifyApplicationQuit(); }
};

bool FrameLimitReached(const AppOptions& options) {
    // A limit of zero or less is never reached.
    return options.frames > 0 && State().frameCount >= options.frames;
}

int RunHeadless(const AppOptions& options, FrameClient& client) {
    // There is no window to supply a size, so Screen gets a fixed one before the first frame.
    Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight);
    // Tested between frames: a limit of 3 runs with counts 0, 1 and 2, and a quit asked for during
    // a frame lets that frame finish.
    while (!FrameLimitReached(options) && !State().quitRequested) {
        const LoopClock::time_point start = LoopClock::now();
        const double cpuStart = ProcessCpuSeconds();
        client.Frame(Application::headlessDeltaSeconds);
        ++State().frameCount;
        FrameTiming timing;
        // Nothing is spent in GL here, so the whole wall time is the loop's own.
        timing.wallSeconds = timing.ownCpuSeconds = Seconds(LoopClock::now() - start);
        // Sums all threads, so it can exceed the wall time.
        timing.processCpuSeconds = ProcessCpuSeconds() - cpuStart;
        FinishFrame(timing);
    }
    client.ApplicationQuit();
    return static_cast<int>(ExitCode::Ok);
}

// The interface renderer as the World sees it: forwards every phase and times Render. Its GL
// calls sit inside UiRenderer, out of reach, so the time the loop's thread spent off the CPU
// (waiting for the driver's rasteriser threads, which it does when the interface's draws
// make the driver finish the scene) stands for its time inside GL.
class TimedUiRenderer final : public IWorldSystem {
public:
    explicit TimedUiRenderer(UiRenderer& ui) : _ui(ui) {}

    // Takes the wrapped renderer's order, so wrapping does not change when it runs.
    int Order() const override { return _ui.Order(); }
    void FixedStep(float fixedDeltaTime) override { _ui.FixedStep(fixedDeltaTime); }
    void AfterFixedStep() override { _ui.AfterFixedStep(); }
    void Update() override { _ui.Update(); }
    void Cameras() override { _ui.Cameras(); }
    void Render() override {
        const LoopClock::time_point start = LoopClock::now();
        const double cpuStart = ThreadCpuSeconds();
        _ui.Render();
        _seconds = Seconds(LoopClock::now() - start);
        // The two clocks can disagree slightly; the cap keeps wall minus CPU time from going
        // negative. With 4 ms wall and 1.5 ms CPU, 2.5 ms later counts as GL time.
        _cpuSeconds = std::min(_seconds, ThreadCpuSeconds() - cpuStart);
        // Cleared first, so a render without draw data reports zero instead of the previous
        // frame's counts.
        _drawCalls = 0;
        _triangles = 0;
        if (const auto* data = static_cast<const ImDrawData*>(_ui.Painter().DrawDataHandle())) {
            for (int i = 0; i < data->CmdListsCount; ++i) _drawCalls += data->CmdLists[i]->CmdBuffer.Size;
            // Three indices make a triangle: 300 indices count as 100.
            _triangles = data->TotalIdxCount / 3;
        }
    }
    void EndOfFrame() override { _ui.EndOfFrame(); }
    void Shutdown() override { _ui.Shutdown(); }

    // Of the last Render; zero before the first.
    double RenderSeconds() const { return _seconds; }
    // Of that, the loop thread's CPU time.
    double RenderCpuSeconds() const { return _cpuSeconds; }
    int DrawCalls() const { return _drawCalls; }
    int64_t Triangles() const { return _triangles; }

private:
    UiRenderer& _ui;
    double _seconds = 0;
    double _cpuSeconds = 0;
    int _drawCalls = 0;
    int64_t _triangles = 0;
};

// The renderer of a windowed World run: registered with the World while the window's GL
// context exists, and unregistered and destroyed before the context goes.
class WorldRenderer {
public:
    // Needs an open GL context. On failure the renderer is dropped, which leaves Active false and
    // the destructor with nothing to undo.
    bool Start(std::string& error) {
        _renderer = std::make_unique<Renderer>();
        if (!_renderer->Initialise(error)) {
            _renderer.reset();
            return false;
        }
        World::Current().AddSystem(*_renderer);
        // The interface draws over the scene (a later Render order), while the context lives.
        _ui = std::make_unique<UiRenderer>();
        _timedUi = std::make_unique<TimedUiRenderer>(*_ui);
        // The wrapper is what the World knows, so the destructor must remove the wrapper and not
        // the UiRenderer itself.
        World::Current().AddSystem(*_timedUi);
        return true;
    }
    // The systems are unregistered before the members are destroyed, so the World is not left with
    // dangling ones. If the World has already gone there is nothing to unregister from.
    ~WorldRenderer() {
        if (_ui && World::HasCurrent()) {
            _ui->Shutdown(); // its GL objects go with the context
            World::Current().RemoveSystem(*_timedUi);
        }
        if (_renderer && World::HasCurrent()) World::Current().RemoveSystem(*_renderer);
    }
    bool Active() const { return _renderer != nullptr; }

    // Adds what the renderers measured in the last frame.
    void Measure(FrameTiming& timing) const {
        // Without a renderer the render and interface fields keep their initial values.
        if (!_renderer) return;
        const RenderStats& stats = _renderer->Stats();
        timing.renderPrepareSeconds = stats.prepareSeconds;
        timing.renderSubmitSeconds = stats.submitSeconds;
        timing.drawCalls = stats.drawCalls;
        timing.triangles = stats.triangles;
        timing.shadowTriangles = stats.shadowTriangles;
        timing.uiSeconds = _timedUi->RenderSeconds();
        timing.uiCpuSeconds = _timedUi->RenderCpuSeconds();
        timing.uiDrawCalls = _timedUi->DrawCalls();
        timing.uiTriangles = _timedUi->Triangles();
    }

private:
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<UiRenderer> _ui;
    std::unique_ptr<TimedUiRenderer> _timedUi;
};

class WindowedLoop {
public:
    // A client other than WorldClient gets no renderer and draws for itself onto a back buffer
    // cleared by Run.
    WindowedLoop(const AppOptions& options, FrameClient& client)
        : _options(options), _client(client), _lifecycle(client),
          _drawsWorld(dynamic_cast<WorldClient*>(&client) != nullptr) {
        _input.dropPointer = options.scriptedInput;
    }

    int Run() {
        std::string error;
        if (!_window.Open(error, {_options.windowWidth, _options.windowHeight}, _options.msaaSamples,
                          _options.msaaOnSoftwareRenderer)) {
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
            const LoopClock::time_point wallStart = LoopClock::now();
            const double cpuStart = ProcessCpuSeconds();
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
            const double delta = previous == 0 || State().fixedClock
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
            const LoopClock::time_point swapStart = LoopClock::now();
            _window.Swap();
            const LoopClock::time_point swapEnd = LoopClock::now();

            FrameTiming timing;
            // Only the screenshot's read-back lies between the World's frame and the swap.
            timing.swapSeconds = Seconds(swapEnd - swapStart);
            timing.wallSeconds = Seconds(swapEnd - wallStart);
            renderer.Measure(timing);
            timing.glSeconds =
                timing.renderSubmitSeconds + (timing.uiSeconds - timing.uiCpuSeconds) + timing.swapSeconds;
            timing.ownCpuSeconds = std::max(0.0, timing.wallSeconds - timing.glSeconds);
            timing.processCpuSeconds = ProcessCpuSeconds() - cpuStart;
            FinishFrame(timing);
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
        // The on-screen keyboard follows the text field that has the focus.
        if (Input::TextInputWanted() != static_cast<bool>(SDL_IsTextInputActive())) {
            if (Input::TextInputWanted())
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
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
        // A scripted run shares its virtual display with other runs: another window taking
        // the focus is no focus change of this game (it would log the player out in the
        // middle of the script and cancel the touches the script holds).
        const bool scripted = _options.scriptedInput;
        switch (event.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (scripted) break;
                _lifecycle.SetFocused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (scripted) break;
                _input.CancelTouches();
                _lifecycle.SetFocused(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                if (scripted) break;
                _lifecycle.SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (scripted) break;
                _lifecycle.SetPaused(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateView();
                break;
            default:
                break;
        }
    }

    // Both sizes are kept because input arrives in terms of the window while drawing uses pixels;
    // Screen is given the pixels.
    void UpdateView() {
        _view.windowSize = _window.Size();
        _view.drawableSize = _window.DrawableSize();
        Screen::SetSize(_view.drawableSize.x, _view.drawableSize.y);
    }

    // Waits out the rest of the frame when a target frame rate is set.
    void Pace(Uint64 frameStart, double frequency) {
        // Read at each frame, so a rate changed during a frame already applies to its wait.
        const int target = State().targetFrameRate;
        if (target < 1) return;
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        const double remaining = 1.0 / target - elapsed;
        // At 60 frames per second a frame lasts 16.67 ms; after 10 ms of work 6.67 ms remain and
        // the cast asks for 6. SDL_Delay takes whole milliseconds, so a remainder of 1 ms or less
        // is not waited for.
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
    // Where the assertion does not stop the program, the run fails here before WorldClient can use
    // a missing World.
    if (!World::HasCurrent()) return static_cast<int>(ExitCode::Failure);
    WorldClient client;
    return Run(options, client);
}

int Application::Run(const AppOptions& options, FrameClient& client) {
    LoopState& state = State();
    // Discards a Quit made before the run, and lets Run be called again after one that was quit.
    state.quitRequested = false;
    state.headless = options.headless;
    state.frameCount = 0;
    // The option replaces an earlier SetFixedClock; a call made during the run changes the
    // following deltas.
    state.fixedClock = options.fixedClock;
    if (options.headless) return RunHeadless(options, client);
    WindowedLoop loop(options, client);
    return loop.Run();
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    // Stores 0 and negative rates as -1, so TargetFrameRate returns either -1 for no limit or a
    // positive rate.
    State().targetFrameRate = framesPerSecond < 1 ? -1 : framesPerSecond;
}

int Application::TargetFrameRate() { return State().targetFrameRate; }

void Application::Quit() { State().quitRequested = true; }

void Application::SetFixedClock(bool fixed) { State().fixedClock = fixed; }

// Replaces the previous observer; an empty one turns the reports off.
void Application::SetFrameObserver(FrameObserver observer) { State().observer = std::move(observer); }

// Refers to the shared record, which the next frame overwrites, so copy it to compare frames.
const FrameTiming& Application::LastFrameTiming() { return State().lastFrame; }

bool Application::IsHeadless() { return State().headless; }

// Counts finished frames: the client reads 0 during the first one. The total stays readable after
// a run until the next begins.
long long Application::FrameCount() { return State().frameCount; }

std::string Application::RunReport() {
    const long long frames = State().frameCount;
    std::string text = std::to_string(frames) + (frames == 1 ? " frame" : " frames");
    if (!World::HasCurrent()) return text;
    char times[96];
    std::snprintf(times, sizeof times, ", %.2f s of game time (%.2f s unscaled)", Time::TimeAsDouble(),
                  Time::UnscaledTimeAsDouble());
    text += times;
    const Scene& scene = SceneManager::GetActiveScene();
    if (scene.BuildIndex() >= 0)
        text += ", ended in scene " + std::to_string(scene.BuildIndex()) + " '" + scene.GetName() + "'";
    else
        text += ", ended with no scene loaded";
    return text;
}

} // namespace eng
