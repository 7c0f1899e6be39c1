#pragma once
// What one camera (or the shadow-casting light) draws this frame, grouped into instanced
// batches: one batch per mesh + material pair, holding each object's model matrix and
// colour tint. Building it needs no GPU, so batching is tested headless; the renderer
// only submits it. The number of batches grows with the kinds of mesh and material in
// view, never with the number of objects.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

// One drawn copy of a mesh: 80 bytes, the layout of the GPU's per-instance buffer.
struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

struct DrawBatch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::vector<InstanceData> instances;
    // Blended batches: the distance of the farthest instance from the camera.
    float sortDistance = 0.0f;
};

class DrawList {
public:
    DrawList();

    // Collects what `view` sees on the layers of `cullingMask`: mesh renderers whose
    // bounds reach into the view, particles and trails. Opaque batches come first (grouped
    // by material), then blended ones from the farthest to the nearest, each drawn back
    // to front.
    void Build(const CameraView& view, uint32_t cullingMask);
    // Collects the opaque shadow casters inside the light's view volume, one batch per mesh
    // (depth alone is drawn, so the casters' materials do not split them).
    void BuildShadowCasters(const glm::mat4& lightViewProjection, uint32_t cullingMask);
    void Clear();

    // In drawing order.
    std::span<const DrawBatch> Batches() const { return {_batches.data(), _batchCount}; }
    // Index of the first blended batch (== batch count when there is none).
    size_t FirstBlended() const { return _firstBlended; }
    size_t BatchCount() const { return _batchCount; }
    int InstanceCount() const { return _instanceCount; }
    int64_t TriangleCount() const { return _triangleCount; }
    // Mesh renderers left out because they were outside the view.
    int CulledCount() const { return _culled; }

private:
    struct Key {
        const Mesh* mesh;
        const Material* material;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.mesh) * 31u ^ std::hash<const void*>()(k.material);
        }
    };

    DrawBatch& BatchFor(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material);
    void AddRenderers(const Frustum& frustum, uint32_t cullingMask, bool shadowCasters);
    void AddParticles(const CameraView& view, uint32_t cullingMask);
    void AddTrails(const CameraView& view, uint32_t cullingMask);
    void Finish(const glm::vec3* cameraPosition);

    std::vector<DrawBatch> _batches; // the first _batchCount are this frame's; the rest keep capacity
    size_t _batchCount = 0;
    size_t _firstBlended = 0;
    std::unordered_map<Key, size_t, KeyHash> _index;
    // One ribbon mesh per trail material, rebuilt every frame.
    std::unordered_map<const Material*, std::pair<std::shared_ptr<Material>, std::shared_ptr<Mesh>>>
        _trailMeshes;
    int _instanceCount = 0;
    int64_t _triangleCount = 0;
    int _culled = 0;
};

} // namespace eng
