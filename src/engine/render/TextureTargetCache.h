#pragma once
// The GPU storage behind RenderTextures: a framebuffer with an RGBA colour texture and
// a depth-stencil buffer per texture, made at first use, remade when the size changes,
// and freed by Sweep once the RenderTexture is gone. Needs a current GL context.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/platform/GlApi.h"
#include "engine/render/RenderTexture.h"

namespace eng {

struct TextureTarget {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depthStencil = 0;
    uint32_t version = 0;
    std::weak_ptr<RenderTexture> source;
};

class TextureTargetCache {
public:
    TextureTargetCache() = default;
    ~TextureTargetCache();
    TextureTargetCache(const TextureTargetCache&) = delete;
    TextureTargetCache& operator=(const TextureTargetCache&) = delete;

    // The up-to-date storage of `texture`; null when the driver refuses the framebuffer.
    const TextureTarget* Get(const std::shared_ptr<RenderTexture>& texture);
    // The storage of a texture already drawn into, or null.
    const TextureTarget* Find(const RenderTexture& texture) const;
    void Sweep();
    void Release();

private:
    static bool Make(const RenderTexture& texture, TextureTarget& target);
    static void Free(TextureTarget& target);

    std::unordered_map<uint64_t, TextureTarget> _targets; // by RenderTexture::Id()
};

} // namespace eng
