/*
 * Holds the screen size and an optional render size in file-level variables, with g_resolutionSet
 * choosing which of the two the render getters return.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace eng {
namespace {
int g_width = Screen::headlessWidth;
int g_height = Screen::headlessHeight;
bool g_resolutionSet = false;
int g_renderWidth = 0;
int g_renderHeight = 0;
bool g_fullScreen = true;
} // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }

void Screen::SetSize(int width, int height) {
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    g_resolutionSet = true;
    g_renderWidth = std::max(width, 1);
    g_renderHeight = std::max(height, 1);
    g_fullScreen = fullScreen;
}

int Screen::RenderWidth() { return g_resolutionSet ? g_renderWidth : g_width; }
int Screen::RenderHeight() { return g_resolutionSet ? g_renderHeight : g_height; }
bool Screen::FullScreen() { return g_fullScreen; }

// The stored render size stays but is ignored once the flag is off; full screen returns to its
// initial true.
void Screen::ResetResolution() {
    g_resolutionSet = false;
    g_fullScreen = true;
}

} // namespace eng
