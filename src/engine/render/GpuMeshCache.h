#pragma once
// The GPU copies of meshes: one vertex array per mesh, uploaded at first use and again
// whenever the mesh's version changes; copies of meshes that no longer exist are freed by
// Sweep. Needs a current GL context.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/platform/GlApi.h"
#include "engine/render/Mesh.h"

namespace eng {

// Attribute locations shared with the shaders (ShaderSources).
enum GpuAttribute : GLuint {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribColor = 2,
    kAttribUv = 3,
    kAttribModel0 = 4, // four columns: 4..7
    kAttribTint = 8,
};

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    std::weak_ptr<Mesh> source;
};

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The up-to-date GPU copy of `mesh`.
    const GpuMesh& Get(const std::shared_ptr<Mesh>& mesh);
    // Frees the copies whose mesh has been deleted.
    void Sweep();
    void Release();
    size_t Size() const { return _meshes.size(); }

private:
    static void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<uint64_t, GpuMesh> _meshes; // by Mesh::Id()
};

} // namespace eng
