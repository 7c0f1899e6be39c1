/*
 * Keeps GPU copies of meshes in a map keyed by mesh id. Get creates the GL objects at first use
 * and calls Upload when the stored version differs from the mesh's, so several edits between two
 * draws cost one upload. An entry holds its mesh only weakly: the cache never keeps a mesh alive,
 * and Sweep has to run now and then to free what expired meshes left behind.
 */
#include "engine/render/GpuMeshCache.h"

#include <cstddef>
#include <vector>

namespace eng {
namespace {
// Interleaved layout of twelve floats, 48 bytes: position at offset 0, normal at 12, colour at 24
// and uv at 40. The attribute pointers in Upload take their offsets from here.
struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
    float uv[2];
};
} // namespace

GpuMeshCache::~GpuMeshCache() { Release(); }

const GpuMesh& GpuMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    // A new id gets an empty entry, recognised by its zero vertex array. The returned reference
    // survives later insertions but not the erasing of its entry by Sweep or Release.
    GpuMesh& gpu = _meshes[mesh->Id()];
    if (gpu.vertexArray == 0) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        gpu.source = mesh;
        gpu.version = mesh->Version() + 1; // forces the first upload
    }
    if (gpu.version != mesh->Version()) Upload(*mesh, gpu);
    return gpu;
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    const int n = mesh.VertexCount();
    std::vector<Vertex> vertices(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vertex& v = vertices[i];
        const glm::vec3 p = mesh.Positions()[i];
        const glm::vec3 nrm = mesh.Normals().empty() ? glm::vec3(0, 1, 0) : mesh.Normals()[i];
        const glm::vec4 c = mesh.Colors().empty() ? glm::vec4(1.0f) : mesh.Colors()[i];
        const glm::vec2 uv = mesh.Uvs().empty() ? glm::vec2(0.0f) : mesh.Uvs()[i];
        v = Vertex{{p.x, p.y, p.z}, {nrm.x, nrm.y, nrm.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
    }
    // The vertex array records the attribute pointers, the buffer they read from and the index
    // buffer binding, so it must stay bound until all of them are set.
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // The per-instance attributes advance once per instance; the renderer points them
    // into its instance buffer before each draw.
    for (GLuint a = kAttribModel0; a <= kAttribTint; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding elsewhere cannot replace the one recorded here.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    gpu.version = mesh.Version();
}

void GpuMeshCache::Free(GpuMesh& gpu) {
    if (gpu.vertexArray) glDeleteVertexArrays(1, &gpu.vertexArray);
    if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
    // Zeroes the handles, so freeing the same entry again does nothing.
    gpu = GpuMesh{};
}

void GpuMeshCache::Sweep() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            // Erasing returns the next entry, which is why the iterator advances only in the other
            // branch.
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::Release() {
    for (auto& [id, gpu] : _meshes) Free(gpu);
    _meshes.clear();
}

} // namespace eng
