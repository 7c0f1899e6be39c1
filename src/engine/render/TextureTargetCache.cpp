/*
 * Keeps one set of GL objects per render texture id and rebuilds it when the texture's version no
 * longer matches. Get is the path that creates or refreshes storage, while Find only looks it up.
 * Entries hold their texture weakly, so the cache does not keep it alive, and Sweep has to be
 * called to free what expired textures leave behind.
 */
#include "engine/render/TextureTargetCache.h"

#include "engine/core/Log.h"

namespace eng {

TextureTargetCache::~TextureTargetCache() { Release(); }

const TextureTarget* TextureTargetCache::Get(const std::shared_ptr<RenderTexture>& texture) {
    // A new id gets an empty entry here, whose zero framebuffer sends it on to Make. References
    // into an unordered_map survive rehashing, so the returned pointer holds until the entry is
    // erased.
    TextureTarget& target = _targets[texture->Id()];
    if (target.framebuffer && target.version == texture->Version()) return &target;
    // Make overwrites the object names, so the old ones must be deleted first or they would leak.
    Free(target);
    target.source = texture;
    if (!Make(*texture, target)) {
        Log::Error("cannot make a " + std::to_string(texture->Width()) + "x" +
                   std::to_string(texture->Height()) + " render texture: the framebuffer is incomplete");
        // Incomplete storage is dropped along with its entry, so Find cannot return it and the
        // next Get tries again.
        Free(target);
        _targets.erase(texture->Id());
        return nullptr;
    }
    return &target;
}

// Versions are not compared here, so after a resize this still returns the old storage until Get
// is called.
const TextureTarget* TextureTargetCache::Find(const RenderTexture& texture) const {
    auto it = _targets.find(texture.Id());
    return it == _targets.end() ? nullptr : &it->second;
}

bool TextureTargetCache::Make(const RenderTexture& texture, TextureTarget& target) {
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenRenderbuffers(1, &target.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, texture.Width(), texture.Height());
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target.depthStencil);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The texture, renderbuffer and framebuffer bindings all end at 0, so a caller that had its
    // own bound must bind them again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target.version = texture.Version();
    return complete;
}

// Zeroing the names makes a repeated call do nothing, which Get relies on when it frees a fresh
// entry.
void TextureTargetCache::Free(TextureTarget& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.color) glDeleteTextures(1, &target.color);
    if (target.depthStencil) glDeleteRenderbuffers(1, &target.depthStencil);
    target.framebuffer = target.color = target.depthStencil = 0;
}

void TextureTargetCache::Sweep() {
    for (auto it = _targets.begin(); it != _targets.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = _targets.erase(it);
        } else {
            ++it;
        }
    }
}

// The destructor also comes through here, so the GL context must still be current when the cache
// is destroyed.
void TextureTargetCache::Release() {
    for (auto& [id, target] : _targets) Free(target);
    _targets.clear();
}

} // namespace eng
