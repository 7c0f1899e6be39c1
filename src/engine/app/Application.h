#pragma once
// The frame loop, windowed or headless.
//
// Windowed: opens the window, then every frame handles the platform's events (quit, focus,
// minimise, mouse and touch), clears to the sky colour, calls FrameClient::Frame with the
// real time since the previous frame, and swaps. While minimised or in the background no
// frames run, and the time spent there is not counted in the next frame's delta.
// A windowed run on the World also creates the renderer (engine/render/Renderer.h) and
// registers it with the World while the window is open; it then draws the whole frame in
// the World's Render phase (the loop no longer clears), and --screenshot captures it.
// Headless: no window, GPU or events; every frame advances a fixed 1/60 s and frames run
// back to back.
// Both stop at the frame limit (AppOptions::frames), when the window is closed, or after
// the frame in which Quit() was called, and then notify ApplicationQuit once.
// Every frame is timed (engine/app/FrameTiming.h); a frame observer receives the figures.
#include <functional>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/FrameTiming.h"

namespace eng {

class FrameClient;

class Application {
public:
    // Real seconds per frame in headless mode.
    static constexpr double headlessDeltaSeconds = 1.0 / 60.0;

    // Runs the loop on the current World (World::Current(), which must exist) and returns
    // the process exit code: ExitCode::Failure when the window cannot open or the
    // screenshot cannot be written.
    static int Run(const AppOptions& options);
    // Runs the loop on `client` instead of the World.
    static int Run(const AppOptions& options, FrameClient& client);

    // Caps the windowed frame rate; -1 (or any value below 1) for no cap beyond vsync.
    // Headless runs ignore it. May be called at any time, from game code too.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();

    // Ends the loop after the current frame.
    static void Quit();

    // Switches the windowed loop between the real clock and the fixed 1/60 s one
    // (AppOptions::fixedClock) from the next frame on; Run starts from the options' value.
    static void SetFixedClock(bool fixed);

    // Called after every frame (windowed: after the swap) with what it cost; empty for none.
    // Stays set across runs until replaced.
    using FrameObserver = std::function<void(const FrameTiming&)>;
    static void SetFrameObserver(FrameObserver observer);
    // The figures of the last completed frame.
    static const FrameTiming& LastFrameTiming();

    // Whether the running (or last) loop is headless.
    static bool IsHeadless();
    // Frames completed by the running (or last) loop.
    static long long FrameCount();
    // One line saying what the last loop ran: its frames, the current World's game and
    // unscaled seconds, and the scene active at the end ("600 frames, 10.00 s of game time
    // (10.00 s unscaled), ended in scene 2 'Gameplay'"). The executable prints it after a
    // headless run.
    static std::string RunReport();
};

} // namespace eng
