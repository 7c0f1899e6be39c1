#pragma once
// The size of what the game draws into, in pixels: the window's drawable area when
// windowed, a portrait phone screen when headless. The frame loop keeps it current.
//
// The render resolution is what the game asks to draw at (SetResolution): phones render
// below their panel's size to save power, and the picture is scaled up to the screen.
// Until a game sets one it follows the screen size.
namespace eng {

class Screen {
public:
    // The size reported in headless mode and before a window opens.
    static constexpr int headlessWidth = 720;
    static constexpr int headlessHeight = 1280;

    static int Width();
    static int Height();

    // Set by the frame loop when the window opens or resizes; values below 1 are raised to 1.
    static void SetSize(int width, int height);

    // Asks to render at width × height pixels (values below 1 are raised to 1), full screen
    // or in a window.
    static void SetResolution(int width, int height, bool fullScreen);
    // The render resolution: the one last asked for, or the screen size when none was.
    static int RenderWidth();
    static int RenderHeight();
    static bool FullScreen();
    // Forgets the asked-for resolution, so the render size follows the screen again.
    static void ResetResolution();
};

} // namespace eng
