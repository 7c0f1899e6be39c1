#include "engine/platform/Screen.h"

#include <algorithm>

namespace eng {
namespace {
int g_width = Screen::headlessWidth;
int g_height = Screen::headlessHeight;
} // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }

void Screen::SetSize(int width, int height) {
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
}

} // namespace eng
