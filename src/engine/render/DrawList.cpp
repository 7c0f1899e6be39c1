/*
 * Turns the active renderers, particle systems and trails into sorted, instanced batches for one
 * view. Build and BuildShadowCasters both start with Clear, let the Add methods append instances
 * through BatchFor, and end with Finish, which counts, sorts and finds where blending starts.
 * BatchFor relies on an index from mesh and material to batch position, which holds only until
 * Finish reorders the batches, so nothing may be added after it. Batch slots and their instance
 * arrays are reused from one build to the next to avoid allocating every frame.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace eng {
namespace {
// One shared quad, because batches are keyed by mesh pointer: billboard systems with the same
// material then fall into a single batch.
const std::shared_ptr<Mesh>& BillboardQuad() {
    static const std::shared_ptr<Mesh> quad = MeshBuilder::Quad();
    return quad;
}

const std::shared_ptr<Mesh>& DefaultParticleMesh() {
    static const std::shared_ptr<Mesh> mesh = MeshBuilder::Sphere(0.5f, 6, 4);
    return mesh;
}

bool OnLayer(const Component& c, uint32_t mask) {
    const int layer = c.GetGameObject().GetLayer();
    // The range is checked before the shift, since shifting a 32-bit value by a negative count or
    // by 32 and more is undefined. Layer 3 tests mask bit 8.
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// The length of the longest basis column, which is the largest axis scale: an object scaled by (1,
// 2, 3) gives 3 however it is rotated. Squared lengths are compared so that one square root is
// enough.
float MaxScale(const glm::mat4& m) {
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}
} // namespace

DrawList::DrawList() = default;

// Only the slots in use need emptying, as those beyond _batchCount were emptied by an earlier
// Clear. Clearing the instances keeps their capacity, while resetting the pointers stops an idle
// slot from keeping a mesh or material alive.
void DrawList::Clear() {
    for (size_t i = 0; i < _batchCount; ++i) {
        _batches[i].instances.clear();
        _batches[i].mesh.reset();
        _batches[i].material.reset();
    }
    _batchCount = 0;
    _firstBlended = 0;
    _index.clear();
    _instanceCount = 0;
    _triangleCount = 0;
    _culled = 0;
}

// Finds or opens the batch of a mesh and material pair. The returned reference is good only until
// the next call, because emplace_back may move the whole vector; the index therefore stores
// positions, not pointers.
DrawBatch& DrawList::BatchFor(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material) {
    const Key key{mesh.get(), material.get()};
    if (auto it = _index.find(key); it != _index.end()) return _batches[it->second];
    if (_batchCount == _batches.size()) _batches.emplace_back();
    DrawBatch& batch = _batches[_batchCount];
    batch.mesh = mesh;
    batch.material = material;
    batch.instances.clear();
    batch.sortDistance = 0.0f;
    // Stores the position of the new batch, then counts it: the first batch gets 0 and _batchCount
    // becomes 1.
    _index.emplace(key, _batchCount++);
    return batch;
}

void DrawList::AddRenderers(const Frustum& frustum, uint32_t cullingMask, bool shadowCasters) {
    for (MeshRenderer* r : MeshRenderer::ActiveRenderers()) {
        if (!r->mesh || r->mesh->TriangleCount() == 0 || !OnLayer(*r, cullingMask)) continue;
        const std::shared_ptr<Material>& material = r->material ? r->material : Material::DefaultLit();
        if (shadowCasters && (!r->castShadows || !material->castShadows || material->IsBlended())) continue;
        const glm::mat4 model = r->DrawnMatrix();
        const glm::vec3 center = glm::vec3(model * glm::vec4(r->mesh->GetBounds().center, 1.0f));
        // Tests a world-space sphere: a mesh of bounding radius 2 scaled by (1, 1, 3) is tested
        // with radius 6. The sphere may be larger than the object, so some objects just outside
        // the view are still drawn.
        if (!frustum.IntersectsSphere(center, r->mesh->BoundingRadius() * MaxScale(model))) {
            ++_culled;
            continue;
        }
        // The shadow map takes depth alone: casters of one mesh share a batch whatever their
        // material (the living and the dead of a kind of part, say).
        BatchFor(r->mesh, shadowCasters ? Material::DefaultLit() : material)
            .instances.push_back({model, r->color});
    }
}

void DrawList::AddParticles(const CameraView& view, uint32_t cullingMask) {
    for (ParticleSystem* ps : ParticleSystem::ActiveSystems()) {
        if (ps->ParticleCount() == 0 || !OnLayer(*ps, cullingMask)) continue;
        const bool billboard = ps->renderer.renderMode == ParticleSystemRenderMode::Billboard;
        const std::shared_ptr<Mesh>& mesh =
            billboard ? BillboardQuad() : (ps->renderer.mesh ? ps->renderer.mesh : DefaultParticleMesh());
        const std::shared_ptr<Material>& material =
            ps->renderer.material ? ps->renderer.material : Material::DefaultParticle();
        // Holding this reference through the loop is sound because nothing inside it calls
        // BatchFor.
        DrawBatch& batch = BatchFor(mesh, material);
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            const glm::vec3 position = ps->WorldPosition(p);
            const float size = ps->CurrentSize(p);
            InstanceData instance;
            if (billboard) {
                // The quad faces -Z; turned onto the camera's axes it faces the camera.
                instance.model[0] = glm::vec4(view.right * size, 0.0f);
                instance.model[1] = glm::vec4(view.up * size, 0.0f);
                instance.model[2] = glm::vec4(view.forward * size, 0.0f);
            } else {
                // Mesh particles get a uniform scale and no rotation, so they stay aligned to the
                // world axes.
                instance.model[0] = glm::vec4(size, 0, 0, 0);
                instance.model[1] = glm::vec4(0, size, 0, 0);
                instance.model[2] = glm::vec4(0, 0, size, 0);
            }
            instance.model[3] = glm::vec4(position, 1.0f);
            instance.color = ps->CurrentColor(p);
            batch.instances.push_back(instance);
        }
    }
}

// Merges the trails of each material into one mesh, so a material costs one batch however many
// trails use it. The geometry depends on the camera position and is therefore gathered afresh on
// each call.
void DrawList::AddTrails(const CameraView& view, uint32_t cullingMask) {
    struct Geometry {
        std::vector<glm::vec3> positions;
        std::vector<glm::vec4> colors;
        std::vector<glm::vec2> uvs;
        std::vector<uint32_t> indices;
    };
    std::unordered_map<const Material*, Geometry> geometry;
    for (TrailRenderer* trail : TrailRenderer::ActiveTrails()) {
        if (!OnLayer(*trail, cullingMask)) continue;
        const std::shared_ptr<Material>& material =
            trail->material ? trail->material : Material::DefaultTrail();
        // The map is keyed by raw pointer, and the shared pointer stored beside the mesh keeps
        // that material alive, so its address cannot be reused by another material while the entry
        // exists.
        auto& slot = _trailMeshes[material.get()];
        if (!slot.second) slot = {material, std::make_shared<Mesh>("Trails")};
        Geometry& g = geometry[material.get()];
        trail->AppendGeometry(view.position, g.positions, g.colors, g.uvs, g.indices);
    }
    for (auto it = _trailMeshes.begin(); it != _trailMeshes.end();) {
        auto found = geometry.find(it->first);
        if (found == geometry.end()) {
            it = _trailMeshes.erase(it); // no trail uses the material any more
            continue;
        }
        Geometry& g = found->second;
        // A trail can be active and yet add no triangles. Its entry then keeps its mesh for later
        // frames, but no batch is made.
        if (!g.indices.empty()) {
            const std::shared_ptr<Mesh>& mesh = it->second.second;
            std::vector<glm::vec3> normals(g.positions.size(), glm::vec3(0, 1, 0));
            mesh->SetVertices(std::move(g.positions), std::move(normals), std::move(g.colors),
                              std::move(g.uvs));
            mesh->SetIndices(std::move(g.indices));
            // One instance with an identity matrix and a white tint, since the ribbon's positions
            // and colours are already final.
            BatchFor(mesh, it->second.first).instances.push_back({glm::mat4(1.0f), glm::vec4(1.0f)});
        }
        ++it;
    }
}

void DrawList::Build(const CameraView& view, uint32_t cullingMask) {
    Clear();
    AddRenderers(Frustum::FromMatrix(view.viewProjection), cullingMask, false);
    AddParticles(view, cullingMask);
    AddTrails(view, cullingMask);
    Finish(&view.position);
}

void DrawList::BuildShadowCasters(const glm::mat4& lightViewProjection, uint32_t cullingMask) {
    Clear();
    AddRenderers(Frustum::FromMatrix(lightViewProjection), cullingMask, true);
    Finish(nullptr);
}

// Takes a null camera position for the shadow pass, which has no blended casters and so needs no
// distances.
void DrawList::Finish(const glm::vec3* cameraPosition) {
    auto first = _batches.begin();
    // Slots past _batchCount hold null meshes and materials, so they must stay out of the loop and
    // the sort.
    auto last = _batches.begin() + static_cast<std::ptrdiff_t>(_batchCount);
    for (auto it = first; it != last; ++it) {
        _instanceCount += static_cast<int>(it->instances.size());
        // Widened before multiplying: 3,000,000 triangles drawn 1,000 times is 3,000,000,000, too
        // many for a 32-bit int.
        _triangleCount +=
            static_cast<int64_t>(it->mesh->TriangleCount()) * static_cast<int64_t>(it->instances.size());
        if (!cameraPosition || !it->material->IsBlended()) continue;
        const glm::vec3 eye = *cameraPosition;
        const glm::vec4 localCenter(it->mesh->GetBounds().center, 1.0f);
        // Squared distance from the eye to the instance's mesh centre, which orders instances just
        // as the true distance would.
        auto distance2 = [&](const InstanceData& d) {
            const glm::vec3 p(d.model * localCenter);
            return glm::dot(p - eye, p - eye);
        };
        std::sort(it->instances.begin(), it->instances.end(),
                  [&](const InstanceData& a, const InstanceData& b) { return distance2(a) > distance2(b); });
        // The instances now run from far to near, so the front one is the farthest. Only this
        // value needs a square root.
        it->sortDistance = it->instances.empty() ? 0.0f : std::sqrt(distance2(it->instances.front()));
    }
    // Opaque by draw order, then material and mesh (fewest state changes), then blended
    // far to near.
    std::sort(first, last, [](const DrawBatch& a, const DrawBatch& b) {
        const bool blendedA = a.material->IsBlended(), blendedB = b.material->IsBlended();
        if (blendedA != blendedB) return !blendedA;
        // Whole batches are ordered by their farthest instance: one reaching 12 units is drawn
        // before one reaching 9, even if it also holds an instance at 2.
        if (blendedA) return a.sortDistance > b.sortDistance;
        if (a.material->drawOrder != b.material->drawOrder)
            return a.material->drawOrder < b.material->drawOrder;
        if (a.material->Id() != b.material->Id()) return a.material->Id() < b.material->Id();
        return a.mesh->Id() < b.mesh->Id();
    });
    // Works only on the sorted range, where every opaque batch precedes the blended ones: five
    // opaque and two blended batches give 5.
    _firstBlended = static_cast<size_t>(
        std::find_if(first, last, [](const DrawBatch& b) { return b.material->IsBlended(); }) - first);
    _index.clear(); // positions moved with the sort
}

} // namespace eng
