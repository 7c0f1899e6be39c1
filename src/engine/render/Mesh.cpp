/*
 * Stores triangle geometry and keeps the values derived from it in step. Each method that alters
 * vertices, normals or indices ends in Changed, which raises the version that tells the GPU cache
 * to upload again and recomputes the box and the bounding radius.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace eng {
namespace {
uint64_t NextMeshId() {
    static uint64_t next = 0;
    return ++next;
}
} // namespace

Mesh::Mesh() : _id(NextMeshId()) {}

Mesh::Mesh(std::string meshName) : name(std::move(meshName)), _id(NextMeshId()) {}

// Indices are left as they were, so after shrinking the vertex array the old triangle list may
// point past its end until SetIndices is called; IsValid detects that.
void Mesh::SetVertices(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals,
                       std::vector<glm::vec4> colors, std::vector<glm::vec2> uvs) {
    const size_t n = positions.size();
    BS_ASSERT(normals.empty() || normals.size() == n);
    BS_ASSERT(colors.empty() || colors.size() == n);
    BS_ASSERT(uvs.empty() || uvs.size() == n);
    // Mismatched optional arrays are dropped rather than read out of range.
    if (!normals.empty() && normals.size() != n) normals.clear();
    if (!colors.empty() && colors.size() != n) colors.clear();
    if (!uvs.empty() && uvs.size() != n) uvs.clear();
    _positions = std::move(positions);
    _normals = std::move(normals);
    _colors = std::move(colors);
    _uvs = std::move(uvs);
    Changed();
}

void Mesh::SetIndices(std::vector<uint32_t> indices) {
    BS_ASSERT(indices.size() % 3 == 0);
    // Drops an incomplete last triangle: 7 indices become 6.
    indices.resize(indices.size() / 3 * 3);
    _indices = std::move(indices);
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(_positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        const uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        // Skips triangles with an index out of range, since indices are stored unchecked.
        if (a >= _positions.size() || b >= _positions.size() || c >= _positions.size()) continue;
        // The cross product's length is twice the area, which weights the average.
        const glm::vec3 face = glm::cross(_positions[b] - _positions[a], _positions[c] - _positions[a]);
        // Unnormalised sums: faces of area 1 and 3 add vectors of length 2 and 6, so the larger
        // one counts three times as much.
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        // Vertices without a usable face, or whose faces cancel out, get an up-facing normal
        // instead of a division by zero.
        n = length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
    }
    _normals = std::move(normals);
    Changed();
}

bool Mesh::IsValid() const {
    const size_t n = _positions.size();
    if ((!_normals.empty() && _normals.size() != n) || (!_colors.empty() && _colors.size() != n) ||
        (!_uvs.empty() && _uvs.size() != n) || _indices.size() % 3 != 0)
        return false;
    return std::all_of(_indices.begin(), _indices.end(), [n](uint32_t i) { return i < n; });
}

void Mesh::Changed() {
    ++_version;
    if (_positions.empty()) {
        _bounds = Bounds{};
        _radius = 0.0f;
        return;
    }
    glm::vec3 lo = _positions.front(), hi = _positions.front();
    for (const glm::vec3& p : _positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    _bounds.center = (lo + hi) * 0.5f;
    _bounds.extents = (hi - lo) * 0.5f;
    // Measured to the farthest vertex, which can be tighter than the box corner. For (0,0,0),
    // (2,0,0) and (0,2,0) the centre is (1,1,0) and the radius about 1.41.
    float r2 = 0.0f;
    for (const glm::vec3& p : _positions) {
        const glm::vec3 d = p - _bounds.center;
        r2 = std::max(r2, glm::dot(d, d));
    }
    _radius = std::sqrt(r2);
}

} // namespace eng
