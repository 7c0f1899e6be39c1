/*
 * Draws a frame with OpenGL: Initialise builds the shader programs and shared buffers, and Render
 * then sorts the cameras and hands them one by one to Impl::RenderCamera. That culls into draw
 * lists, packs their instances into one buffer, and issues the shadow, opaque, sky and blended
 * passes in that order. The passes find their instances by a running offset, so they must walk the
 * lists in the order they were uploaded. Mesh and texture copies sit in caches that the cameras
 * share and Render sweeps now and then. A GL context must be current while drawing.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/platform/GlApi.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/ShadowProjection.h"
#include "engine/render/TextureTargetCache.h"

namespace eng {
namespace {
// The renderer most recently set up by Initialise; not owned, and cleared by that renderer's
// destructor.
Renderer* g_current = nullptr;

using StatsClock = std::chrono::steady_clock;

double SecondsSince(StatsClock::time_point start) {
    return std::chrono::duration<double>(StatsClock::now() - start).count();
}

// Frames between sweeps of GPU copies whose mesh or texture is gone.
constexpr uint64_t kSweepInterval = 120;
// Polygon offset of the shadow pass: slope-scaled, then constant (in depth-buffer units).
constexpr float kShadowSlopeOffset = 2.0f;
constexpr float kShadowConstantOffset = 2.0f;

// glUniform* writes to the program in use, so callers must call Use() first. GL_FALSE leaves the
// matrix untransposed because glm already stores it column by column, as GL expects.
void SetUniform(GLint location, const glm::mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}
void SetUniform(GLint location, const glm::vec4& v) { glUniform4fv(location, 1, glm::value_ptr(v)); }
void SetUniform(GLint location, const glm::vec3& v) { glUniform3fv(location, 1, glm::value_ptr(v)); }
void SetUniform(GLint location, const glm::vec2& v) { glUniform2fv(location, 1, glm::value_ptr(v)); }
void SetUniform(GLint location, float v) { glUniform1f(location, v); }
void SetUniform(GLint location, int v) { glUniform1i(location, v); }

// Cameras with a texture target first (their pictures may be shown on screen), then by depth.
bool DrawsBefore(const Camera* a, const Camera* b) {
    // A texture camera at depth 5 thus comes before a screen camera at depth -1. Equal cameras
    // compare false both ways, which leaves their order to the stable sort in Render.
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
}
} // namespace

struct Renderer::Impl {
    bool initialised = false;
    GlProgram scene;
    GlProgram roundParticle;
    GlProgram depth;
    GlProgram sky;
    // Bound for the sky triangle, which is drawn without vertex buffers; a core profile refuses to
    // draw with no vertex array bound.
    GLuint emptyVertexArray = 0;
    GLuint instanceBuffer = 0;
    // Size of instanceBuffer in bytes, not instances; it grows and is never reduced.
    GLsizeiptr instanceCapacity = 0;
    GpuMeshCache meshes;
    TextureTargetCache targets;
    ShadowMap shadowMap;
    DrawList drawList;
    DrawList shadowList;
    // Refilled for each camera; clear() keeps the capacity, so a steady scene stops allocating
    // here.
    std::vector<InstanceData> staging;
    RenderStats stats;
    uint64_t frame = 0;

    // The GL context must be current here. A zero name means Initialise never got as far as
    // generating it.
    ~Impl() {
        if (emptyVertexArray) glDeleteVertexArrays(1, &emptyVertexArray);
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    }

    // Puts the instances of both lists into the instance buffer: the shadow list's first.
    void UploadInstances(const DrawList* shadows, const DrawList& scene) {
        // Only the copying into staging counts as preparation; the GL upload below falls into
        // submitSeconds, which Render takes as the remainder.
        const StatsClock::time_point fillStart = StatsClock::now();
        staging.clear();
        if (shadows)
            for (const DrawBatch& b : shadows->Batches())
                staging.insert(staging.end(), b.instances.begin(), b.instances.end());
        // Here `scene` is the parameter, which hides the program of the same name.
        for (const DrawBatch& b : scene.Batches())
            staging.insert(staging.end(), b.instances.begin(), b.instances.end());
        stats.prepareSeconds += SecondsSince(fillStart);
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(staging.size() * sizeof(InstanceData));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Growing re-allocates; otherwise the old storage is orphaned so the GPU may still
        // read last frame's instances while these are written.
        if (bytes > instanceCapacity) instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
        // Doubling keeps regrowth rare: from 1000 bytes, a need of 1200 gives 2000, while a need
        // of 2500 gives exactly 2500. The null pointer allocates without copying; the data follows
        // and may fill only part of the storage.
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging.data());
    }

    // Draws `batch`'s instances, found at `firstInstance` in the instance buffer.
    void DrawInstanced(const DrawBatch& batch, size_t firstInstance) {
        // Get may upload the mesh, so the instance buffer is bound afterwards:
        // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at that
        // moment.
        const GpuMesh& gpu = meshes.Get(batch.mesh);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei stride = sizeof(InstanceData);
        const size_t base = firstInstance * sizeof(InstanceData);
        // A mat4 attribute takes four consecutive locations, one per column, here 0, 16, 32 and 48
        // bytes from the base, which relies on the matrix coming first in InstanceData. The start
        // instance is expressed through the base, so the pointers must be set anew for each draw;
        // the vertex array would otherwise keep those of its previous batch.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(kAttribModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + c * sizeof(glm::vec4)));
        glVertexAttribPointer(kAttribTint, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
        // The indices come from the element buffer recorded in the vertex array; null is byte
        // offset 0 into it.
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instances.size()));
        // Shadow draws are counted here too, besides their own tally in DrawShadowMap.
        ++stats.drawCalls;
    }

    // Returns false when the cache yields no target for the camera's texture; RenderCamera then
    // skips the camera.
    bool BindTarget(const Camera& camera) {
        if (!camera.targetTexture) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return true;
        }
        const TextureTarget* target = targets.Get(camera.targetTexture);
        if (!target) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        return true;
    }

    // Draws the casters' depth as seen from the light. Its offsets start at 0, so the shadow list
    // must lie first in the instance buffer. It leaves its own framebuffer, viewport and cull
    // state behind, and RenderCamera sets those again.
    void DrawShadowMap(const ShadowProjection& projection) {
        const int resolution = shadowMap.Resolution();
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.Framebuffer());
        glViewport(0, 0, resolution, resolution);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // glClear obeys the depth mask and the scissor test, so both are opened before it;
        // otherwise old depths could remain.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Both faces: thin and open meshes cast too; the offset keeps lit faces clean.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(kShadowSlopeOffset, kShadowConstantOffset);
        depth.Use();
        SetUniform(depth.Uniform("uViewProjection"), projection.viewProjection);
        size_t offset = 0;
        for (const DrawBatch& batch : shadowList.Batches()) {
            DrawInstanced(batch, offset);
            ++stats.shadowDrawCalls;
            offset += batch.instances.size();
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Paints the sky where the opaque objects left the far plane: the triangle lies on it,
    // so the depth test keeps it behind everything already drawn.
    void DrawSky(const CameraView& view, const RenderSettings& settings) {
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal matters: the triangle's depth equals the cleared far value of 1, so
        // GL_LESS would reject the whole sky.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        sky.Use();
        SetUniform(sky.Uniform("uInverseViewProjection"), glm::inverse(view.viewProjection));
        SetUniform(sky.Uniform("uSkyTop"), settings.skyTopColor);
        SetUniform(sky.Uniform("uSkyHorizon"), settings.skyHorizonColor);
        SetUniform(sky.Uniform("uSkyBottom"), settings.skyBottomColor);
        glBindVertexArray(emptyVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glDepthMask(GL_TRUE);
    }

    // Clears the camera's viewport as its flags ask. A sky camera clears depth only: the
    // sky is painted after the opaque objects (DrawSky), over every pixel they left empty.
    void Clear(const Camera& camera, const CameraView& view) {
        const glm::ivec4 r = view.viewport;
        // glClear ignores the viewport, so the scissor box confines it; without this, a camera
        // covering part of the target would wipe what others drew beside it.
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.z, r.w);
        glDepthMask(GL_TRUE);
        switch (camera.clearFlags) {
            case CameraClearFlags::Sky:
                glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                break;
            case CameraClearFlags::SolidColor: {
                const glm::vec4& c = camera.backgroundColor;
                glClearColor(c.r, c.g, c.b, c.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                break;
            }
            case CameraClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                break;
            // Earlier depths stay as well, so this camera's objects are tested against what was
            // drawn before.
            case CameraClearFlags::Nothing:
                break;
        }
        glDisable(GL_SCISSOR_TEST);
    }

    // Expects `program` to be in use. Each blend mode sets both blending and the depth mask, so
    // nothing carries over from the previous batch's material.
    void SetMaterialState(GlProgram& program, const Material& m) {
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        switch (m.blendMode) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                break;
            case BlendMode::Transparent:
                glEnable(GL_BLEND);
                // Source alpha is weighted by GL_ONE so that coverage accumulates in the target:
                // 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give
                // 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Depth is still tested but not written, so a blended surface hides behind opaque
                // ones yet does not block blended ones drawn later.
                glDepthMask(GL_FALSE);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // GL_ZERO, GL_ONE keeps the target's alpha, so a glow brightens the colour without
                // making the target more opaque.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                glDepthMask(GL_FALSE);
                break;
        }
        SetUniform(program.Uniform("uBaseColor"), m.color);
        SetUniform(program.Uniform("uEmission"), m.emission);
        SetUniform(program.Uniform("uLit"), m.lit ? 1 : 0);
    }

    // What a scene program needs of the camera, the light and the shadow map.
    struct Pass {
        // The references point at RenderCamera's locals, so a Pass must not outlive that call.
        const CameraView& view;
        const RenderSettings& settings;
        // Null when there is no light to draw; never null while `shadows` is true.
        const Light* light;
        // Left default-constructed when `shadows` is false.
        const ShadowProjection& projection;
        bool shadows;
    };

    // Uniform values belong to a program, not to the context, so each of the two scene programs
    // needs the full set.
    void SetPassUniforms(GlProgram& program, const Pass& pass) {
        const Light* light = pass.light;
        const RenderSettings& settings = pass.settings;
        SetUniform(program.Uniform("uViewProjection"), pass.view.viewProjection);
        SetUniform(program.Uniform("uCameraPosition"), pass.view.position);
        SetUniform(program.Uniform("uAmbientSky"), settings.ambientSkyColor);
        SetUniform(program.Uniform("uAmbientEquator"), settings.ambientEquatorColor);
        SetUniform(program.Uniform("uAmbientGround"), settings.ambientGroundColor);
        SetUniform(program.Uniform("uFog"), settings.fog ? 1 : 0);
        SetUniform(program.Uniform("uFogRange"), glm::vec2(settings.fogStart, settings.fogEnd));
        // Fog takes the horizon colour, so distant objects fade into the sky behind them.
        SetUniform(program.Uniform("uFogColor"), settings.skyHorizonColor);
        // The uniform points towards the light, against its travel. Without a light the colour
        // below is black, and up is just a valid unit vector.
        SetUniform(program.Uniform("uToLight"), light ? -light->Direction() : glm::vec3(0, 1, 0));
        SetUniform(program.Uniform("uLightColor"), light ? light->color * light->intensity : glm::vec3(0.0f));
        SetUniform(program.Uniform("uShadowMatrix"), pass.projection.shadowMatrix);
        SetUniform(program.Uniform("uShadowStrength"),
                   light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
        SetUniform(program.Uniform("uShadowBias"), light ? light->shadowBias : 0.0f);
        // Turns the bias from texels into a world distance: 1.5 texels of 0.02 units each give
        // 0.03.
        SetUniform(program.Uniform("uShadowNormalOffset"),
                   light ? light->shadowNormalBias * pass.projection.texelWorldSize : 0.0f);
        // One texel's step in texture coordinates: 1/2048 for a 2048-texel map, zero without
        // shadows.
        SetUniform(program.Uniform("uShadowTexel"),
                   glm::vec2(pass.shadows ? 1.0f / shadowMap.Resolution() : 0.0f));
        // The number of the texture unit, matching GL_TEXTURE0 in RenderCamera.
        SetUniform(program.Uniform("uShadowMap"), 0);
    }

    // Draws the batches [from, to) of the scene list, whose instances start at `offset` in
    // the instance buffer; returns the offset after them.
    size_t DrawSceneBatches(const Pass& pass, size_t from, size_t to, size_t offset) {
        int shadowMode = 0;
        // pass.shadows implies a light, so the pointer needs no test. Mode 0 means no lookup, 1
        // hard and 2 soft.
        if (pass.shadows) shadowMode = pass.light->shadows == LightShadows::Hard ? 1 : 2;
        const std::span<const DrawBatch> batches = drawList.Batches();
        // Null at the start of each call, so the first batch always binds its program. The blended
        // call relies on this, since DrawSky may have bound another one in between.
        GlProgram* bound = nullptr;
        for (size_t i = from; i < to; ++i) {
            const DrawBatch& batch = batches[i];
            GlProgram& program = batch.material->roundParticle ? roundParticle : scene;
            if (&program != bound) {
                program.Use();
                SetPassUniforms(program, pass);
                bound = &program;
            }
            SetMaterialState(program, *batch.material);
            // Shadow lookups are skipped for materials that take none.
            SetUniform(program.Uniform("uShadowMode"), batch.material->receiveShadows ? shadowMode : 0);
            DrawInstanced(batch, offset);
            offset += batch.instances.size();
        }
        return offset;
    }

    // Draws one camera from culling to the last blended batch. The lists must stay unchanged
    // between UploadInstances and the final draw, or the offsets would point at other objects'
    // instances.
    void RenderCamera(const Camera& camera) {
        const RenderSettings& settings = RenderSettings::Current();
        if (!BindTarget(camera)) return;
        const CameraView view = camera.GetView();
        ++stats.cameras;

        const StatsClock::time_point cullStart = StatsClock::now();
        const Light* light = Light::Main();
        // The shadow map is requested only for a light that casts shadows; if Ensure fails, the
        // camera is drawn without them. The clamp turns a setting of 300 into 512 and 10000 into
        // 4096.
        const bool shadows = light && light->shadows != LightShadows::None &&
                             shadowMap.Ensure(std::clamp(settings.shadowResolution, 512, 4096));
        ShadowProjection projection;
        if (shadows) {
            projection = ShadowProjection::Fit(view, light->Direction(), settings.shadowDistance,
                                               shadowMap.Resolution());
            shadowList.BuildShadowCasters(projection.viewProjection, camera.cullingMask);
            stats.shadowTriangles += shadowList.TriangleCount();
        }
        drawList.Build(view, camera.cullingMask);
        stats.prepareSeconds += SecondsSince(cullStart);
        UploadInstances(shadows ? &shadowList : nullptr, drawList);

        if (shadows) {
            DrawShadowMap(projection);
            // The shadow pass left its own framebuffer bound, so the camera's is bound again
            // before its viewport is set and cleared.
            BindTarget(camera);
        }
        const glm::ivec4 r = view.viewport;
        glViewport(r.x, r.y, r.z, r.w);
        Clear(camera, view);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW); // the mesh convention: see Mesh.h
        glCullFace(GL_BACK);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap.Texture() : 0);

        // Opaque objects, then the sky behind them, then the blended ones over both. The
        // scene's instances follow the shadow casters' in the instance buffer.
        const Pass pass{view, settings, light, projection, shadows};
        // With 30 caster instances uploaded, the scene's begin at index 30; without shadows they
        // begin at 0.
        size_t offset = shadows ? static_cast<size_t>(shadowList.InstanceCount()) : 0;
        offset = DrawSceneBatches(pass, 0, drawList.FirstBlended(), offset);
        if (camera.clearFlags == CameraClearFlags::Sky) {
            DrawSky(view, settings);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        }
        // The blended batches fill the list from FirstBlended to its end and continue at the
        // offset the opaque ones returned.
        DrawSceneBatches(pass, drawList.FirstBlended(), drawList.BatchCount(), offset);
        // These totals cover the scene list only; shadow casters are left out.
        stats.batches += static_cast<int>(drawList.BatchCount());
        stats.instances += drawList.InstanceCount();
        stats.triangles += drawList.TriangleCount();

        // Releases the shadow map from the texture unit before the next camera draws into it, and
        // reopens the depth mask that blended materials close.
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    // If another renderer has been initialised since, it stays current.
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::Current() { return g_current; }

bool Renderer::IsInitialised() const { return _impl->initialised; }

// Does nothing once it has succeeded. On failure the renderer stays uninitialised, so Render
// returns at once, and the call may be repeated.
bool Renderer::Initialise(std::string& error) {
    if (_impl->initialised) return true;
    const ShaderDialect d = ShaderSources::NativeDialect();
    // Evaluation stops at the first program that fails, so `error` describes that one.
    if (!_impl->scene.Build(ShaderSources::SceneVertex(d), ShaderSources::SceneFragment(d), "scene", error) ||
        !_impl->roundParticle.Build(ShaderSources::SceneVertex(d), ShaderSources::RoundParticleFragment(d),
                                    "round particle", error) ||
        !_impl->depth.Build(ShaderSources::DepthVertex(d), ShaderSources::DepthFragment(d), "shadow depth",
                            error) ||
        !_impl->sky.Build(ShaderSources::SkyVertex(d), ShaderSources::SkyFragment(d), "sky", error))
        return false;
    // Generated only after every program has built, so a failed attempt leaves no such names
    // behind.
    glGenVertexArrays(1, &_impl->emptyVertexArray);
    glGenBuffers(1, &_impl->instanceBuffer);
    _impl->initialised = true;
    g_current = this;
    return true;
}

const RenderStats& Renderer::Stats() const { return _impl->stats; }

std::string Renderer::DeviceName() const {
    if (!_impl->initialised) return {};
    auto text = [](GLenum name) {
        // glGetString returns null on an error, and a std::string must not be built from null.
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    return text(GL_RENDERER) + "; " + text(GL_VERSION);
}

int Renderer::WindowSamples() const {
    if (!_impl->initialised) return 0;
    GLint bound = 0, samples = 0;
    // GL_SAMPLES describes the bound draw framebuffer, so the window's is bound for the query and
    // the caller's put back afterwards.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &samples);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(bound));
    return samples;
}

void Renderer::Render() {
    Impl& impl = *_impl;
    if (!impl.initialised) return;
    const StatsClock::time_point renderStart = StatsClock::now();
    // The counters are summed over the cameras of one frame, so they start again from zero here.
    impl.stats = RenderStats{};
    ++impl.frame;

    // A copy, so sorting leaves the cameras' own list in its order.
    std::vector<Camera*> cameras(Camera::AllCameras().begin(), Camera::AllCameras().end());
    std::stable_sort(cameras.begin(), cameras.end(), DrawsBefore);
    if (cameras.empty()) {
        // Nothing looks at the world: show the horizon rather than last frame's picture.
        const glm::vec3& c = RenderSettings::Current().skyHorizonColor;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, Screen::Width(), Screen::Height());
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (Camera* camera : cameras) impl.RenderCamera(*camera);

    // Hand over GL's defaults to whatever draws next.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);

    // The counter is raised before this test, so the first sweep comes at frame 120, about every
    // two seconds at 60 frames per second.
    if (impl.frame % kSweepInterval == 0) {
        impl.meshes.Sweep();
        impl.targets.Sweep();
    }
    // Of 5 ms in total with 2 ms of preparation, 3 ms remain; the max guards against a negative
    // result.
    impl.stats.submitSeconds = std::max(0.0, SecondsSince(renderStart) - impl.stats.prepareSeconds);
}

// Blocks until the GPU has completed all commands issued so far, which makes it unsuitable for
// every frame unless that wait is wanted.
void Renderer::Finish() {
    if (_impl->initialised) glFinish();
}

// Returns the texture's picture as RGBA bytes with the top row first, or an empty image when the
// cache holds no target for it. Leaves the window's framebuffer bound for reading.
RgbaImage Renderer::ReadPixels(const RenderTexture& texture) {
    RgbaImage image;
    const TextureTarget* target = _impl->targets.Find(texture);
    if (!_impl->initialised || !target) return image;
    image.width = texture.Width();
    image.height = texture.Height();
    // The cast comes first so that the whole product is computed in size_t rather than int.
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    std::vector<std::uint8_t> row(rowBytes);
    // GL delivers the bottom row first, so rows are swapped from both ends inwards. With height 5,
    // rows 0 and 4 swap, then 1 and 3, and row 2 stays.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = image.pixels.data() + top * rowBytes;
        std::uint8_t* b = image.pixels.data() + bottom * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return image;
}

uint32_t Renderer::TextureHandle(const RenderTexture& texture) const {
    const TextureTarget* target = _impl->targets.Find(texture);
    // Zero is never the name of a texture object, so callers can take it as "no picture yet".
    return target ? target->color : 0;
}

} // namespace eng
