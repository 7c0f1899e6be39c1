#pragma once
// How the executable was asked to run: filled from the command line, read by the frame loop
// and by main.
#include <cstdint>
#include <filesystem>
#include <string>

namespace eng {

// Process exit codes shared by the command line and the frame loop.
enum class ExitCode : int {
    Ok = 0,
    Failure = 1, // the run could not do what was asked (no window, screenshot not written, ...)
    Usage = 2,   // the command line was wrong; nothing ran
};

// Options of the play command (and the defaults every subcommand starts from).
struct AppOptions {
    // Seed of the single random source when --seed is not given, so that runs reproduce.
    static constexpr std::uint32_t defaultSeed = 0x5EED;
    // Frames run before --screenshot captures when --frames is not given.
    static constexpr int screenshotDefaultFrames = 3;

    // No window, GPU or sound device; a fixed clock of 1/60 s per frame.
    bool headless = false;
    // Windowed, but every frame advances a fixed 1/60 s whatever the real frame took, so a
    // scripted run (the end-to-end test) plays the same on a slow machine as on a fast one.
    bool fixedClock = false;
    // Pointer and touch input come only from what a script injects into Input: the window's
    // own mouse and touch events are dropped, so the pointer of a virtual X server cannot
    // move a scripted run's mouse between its frames. The window's focus and minimise
    // changes are dropped too: another window on the same display taking the focus must not
    // pause or log out a scripted run.
    bool scriptedInput = false;
    // Show the interface gallery (every widget of the toolkit) instead of the game.
    bool gallery = false;
    // With the gallery: the name of one of its popups to open over it at once; empty for none.
    std::string galleryPopup;
    // Boot straight into the managers' scene, leaving out the logo's fades and hold, so a
    // short run (a screenshot after a few frames) reaches the arrange-team screen.
    bool skipLogo = false;
    // The device reports no internet reachability, whatever its interfaces say.
    bool offline = false;
    // Stop after this many frames; 0 runs until the player (or the game) quits.
    int frames = 0;
    // Write the last frame here as a PNG; empty for none.
    std::filesystem::path screenshotPath;
    // Folder of the player's preference store; empty for the platform's per-user folder.
    std::filesystem::path dataDir;
    std::uint32_t seed = defaultSeed;
    // Window size asked for with --window WIDTHxHEIGHT, in window coordinates; 0 x 0 opens
    // the portrait design size fitted to the display.
    int windowWidth = 0;
    int windowHeight = 0;
    // Multisampling of the window's framebuffer (4x smooths the fighters' edges); 0 turns
    // it off for slow devices (--no-msaa). A driver that has no multisampled framebuffer
    // opens the window without it and says so.
    int msaaSamples = 4;
    // A software rasteriser (Mesa's llvmpipe, softpipe, swrast) shades every sample on the
    // CPU, so 4x multisampling there costs more than twice the frame: the window then opens
    // without it and logs so, unless this is set (--msaa). A GPU keeps msaaSamples.
    bool msaaOnSoftwareRenderer = false;
    // Largest side --window accepts.
    static constexpr int maxWindowSide = 16384;
};

} // namespace eng
