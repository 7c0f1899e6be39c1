#pragma once
// Triangle geometry drawn by MeshRenderer and particle systems: positions, normals,
// vertex colours, texture coordinates and a triangle list.
//
// Winding: a triangle (a, b, c) faces the side its cross(b - a, c - a) points to; in the
// left-handed world that is clockwise as seen from the front. Back faces are culled unless
// the material is double-sided.
//
// Meshes are shared through std::shared_ptr; the renderer uploads one copy to the GPU per
// mesh and uploads again when Version() changes.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

// An axis-aligned box.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f}; // half the size on each axis

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
};

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    // Replaces the vertices. Normals, colours and uvs may be empty (the renderer then uses
    // up-facing normals, white and zero); otherwise they must match positions in length.
    void SetVertices(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals = {},
                     std::vector<glm::vec4> colors = {}, std::vector<glm::vec2> uvs = {});
    // Replaces the triangle list: three indices per triangle, each below VertexCount().
    void SetIndices(std::vector<uint32_t> indices);
    // Replaces the normals with area-weighted averages of the adjacent faces.
    void RecalculateNormals();

    const std::vector<glm::vec3>& Positions() const { return _positions; }
    const std::vector<glm::vec3>& Normals() const { return _normals; }
    const std::vector<glm::vec4>& Colors() const { return _colors; }
    const std::vector<glm::vec2>& Uvs() const { return _uvs; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

    int VertexCount() const { return static_cast<int>(_positions.size()); }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    const Bounds& GetBounds() const { return _bounds; }
    // The radius of the sphere around the bounds' centre that holds every vertex.
    float BoundingRadius() const { return _radius; }

    // True when the attribute arrays agree in length and every index is in range.
    bool IsValid() const;

    // Unique for the process's lifetime; never reused.
    uint64_t Id() const { return _id; }
    // Changes whenever the geometry does.
    uint32_t Version() const { return _version; }

private:
    void Changed();

    std::vector<glm::vec3> _positions;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec4> _colors;
    std::vector<glm::vec2> _uvs;
    std::vector<uint32_t> _indices;
    Bounds _bounds;
    float _radius = 0.0f;
    uint64_t _id;
    uint32_t _version = 0;
};

} // namespace eng
