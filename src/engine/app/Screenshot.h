#pragma once
// Reading back what was drawn and saving it as a PNG, for --screenshot and for end-to-end
// tests that keep pictures of each screen.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace eng {

// 8-bit RGBA pixels, top row first (as a picture is viewed, not as GL stores it).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
};

// Reads the default framebuffer's back buffer: call after the frame is drawn and before
// the buffers are swapped. Needs a current GL context; without one it asserts and
// returns an empty image.
RgbaImage CaptureFramebuffer();

// Writes `image` as a PNG. On failure logs an error naming the path and returns false.
bool WritePng(const std::filesystem::path& path, const RgbaImage& image);

// CaptureFramebuffer then WritePng.
bool SaveScreenshot(const std::filesystem::path& path);

} // namespace eng
