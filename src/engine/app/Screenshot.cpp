/*
 * Copies the window's back buffer into memory, turns it upright and writes it as a PNG. A failed
 * capture comes back as an empty image, which WritePng refuses, so SaveScreenshot reports both
 * kinds of failure through one return value.
 */
#include "engine/app/Screenshot.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/GlApi.h"

namespace eng {

RgbaImage CaptureFramebuffer() {
    RgbaImage image;
    BS_ASSERT(SDL_GL_GetCurrentContext() != nullptr);
    if (!SDL_GL_GetCurrentContext()) return image;

    GLint viewport[4] = {0, 0, 0, 0};
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &viewport[2], &viewport[3]);
    if (viewport[2] <= 0 || viewport[3] <= 0) return image;

    image.width = viewport[2];
    image.height = viewport[3];
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);

    // The renderer may have its own read framebuffer bound; it is put back after the read.
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must be packed without gaps to fit the buffer. At an alignment of 8, a 3-pixel row of
    // 12 bytes would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));

    // GL's first row is the bottom one.
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    std::vector<std::uint8_t> row(rowBytes);
    // Swaps rows from the outside in. With a height of 5 it swaps 0 with 4 and 1 with 3; the
    // middle row stays.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = image.pixels.data() + top * rowBytes;
        std::uint8_t* b = image.pixels.data() + bottom * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return image;
}

bool WritePng(const std::filesystem::path& path, const RgbaImage& image) {
    if (image.Empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("cannot write screenshot '" + path.string() + "': no picture was captured");
        return false;
    }
    // Cleared so that an old error is not reported as the cause; if it is still 0 after a failure,
    // the general text is used.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        const char* cause = errno != 0 ? std::strerror(errno) : "the PNG could not be written";
        Log::Error("cannot write screenshot '" + path.string() + "': " + cause);
        return false;
    }
    return true;
}

bool SaveScreenshot(const std::filesystem::path& path) { return WritePng(path, CaptureFramebuffer()); }

} // namespace eng
