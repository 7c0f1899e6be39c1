/*
 * Keeps an off-screen target's size clamped to at least 1x1, gives it a process-unique id, and
 * raises its version only when the clamped size really changes.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace eng {
namespace {
uint64_t NextTextureId() {
    static uint64_t next = 0;
    return ++next;
}
} // namespace

RenderTexture::RenderTexture(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _id(NextTextureId()) {}

void RenderTexture::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    ++_version;
}

} // namespace eng
