#pragma once
// The directional light's depth texture and the framebuffer that draws it, compared in
// the shader through a shadow sampler (hardware 2x2 filtering). Needs a current GL context.
#include "engine/platform/GlApi.h"

namespace eng {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes (or remakes) the map with `resolution` texels a side; false if the driver
    // cannot make a complete framebuffer of it.
    bool Ensure(int resolution);
    void Release();

    GLuint Framebuffer() const { return _framebuffer; }
    GLuint Texture() const { return _texture; }
    int Resolution() const { return _resolution; }

private:
    GLuint _framebuffer = 0;
    GLuint _texture = 0;
    int _resolution = 0;
};

} // namespace eng
