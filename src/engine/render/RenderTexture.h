#pragma once
// An off-screen picture a camera can draw into instead of the screen (unit portraits,
// fixed-size captures). The renderer makes the GPU storage at first use and keeps it while
// the texture lives; without a renderer it is only a size.
#include <cstdint>

namespace eng {

class RenderTexture {
public:
    RenderTexture(int width, int height);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Values below 1 are raised to 1; the GPU storage is remade at the next use.
    void SetSize(int width, int height);

    // Unique for the process's lifetime.
    uint64_t Id() const { return _id; }
    uint32_t Version() const { return _version; }

private:
    int _width;
    int _height;
    uint64_t _id;
    uint32_t _version = 0;
};

} // namespace eng
