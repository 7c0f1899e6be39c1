#pragma once
// The size of what the game draws into, in pixels: the window's drawable area when
// windowed, a portrait phone screen when headless. The frame loop keeps it current.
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
};

} // namespace eng
