#pragma once
// Builds meshes from primitives — box, sphere, capsule, cylinder, cone, plane/grid and
// quad — each placed by its own transform, coloured, and merged into one mesh.
// Primitives are centred on their local origin; the round ones stand along local Y.
// Curved surfaces get smooth normals, flat faces their own vertices with flat normals.
//
//   MeshBuilder b;
//   b.color = skin;
//   b.AddSphere(0.25f, MeshBuilder::Pose({0, 1.7f, 0}));
//   b.color = shirt;
//   b.AddCapsule(0.3f, 1.0f, MeshBuilder::Pose({0, 1.1f, 0}));
//   std::shared_ptr<Mesh> body = b.Build("Body");
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Mesh.h"

namespace eng {

class MeshBuilder {
public:
    // Segment counts of the round primitives when none are given: low-poly, a few hundred
    // triangles per figure.
    static constexpr int defaultSegments = 10;
    static constexpr int defaultRings = 6;

    // The vertex colour of the primitives added from now on.
    glm::vec4 color{1.0f};

    // A translation, rotation and scale as one matrix.
    static glm::mat4 Pose(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                          const glm::vec3& scale = glm::vec3(1.0f));

    // A box of the given size.
    MeshBuilder& AddBox(const glm::vec3& size, const glm::mat4& transform = glm::mat4(1.0f));
    // A latitude-longitude sphere; rings >= 2, segments >= 3.
    MeshBuilder& AddSphere(float radius, const glm::mat4& transform = glm::mat4(1.0f),
                           int segments = defaultSegments, int rings = defaultRings);
    // A capsule along Y: `height` is the whole length with both caps (at least 2 * radius).
    MeshBuilder& AddCapsule(float radius, float height, const glm::mat4& transform = glm::mat4(1.0f),
                            int segments = defaultSegments, int capRings = defaultRings / 2);
    // A closed cylinder along Y.
    MeshBuilder& AddCylinder(float radius, float height, const glm::mat4& transform = glm::mat4(1.0f),
                             int segments = defaultSegments);
    // A closed cone along Y: base at -height/2, apex at +height/2.
    MeshBuilder& AddCone(float radius, float height, const glm::mat4& transform = glm::mat4(1.0f),
                         int segments = defaultSegments);
    // A flat grid in the XZ plane facing +Y, split into cellsX * cellsZ squares.
    MeshBuilder& AddPlane(const glm::vec2& size, const glm::mat4& transform = glm::mat4(1.0f), int cellsX = 1,
                          int cellsZ = 1);
    // A unit-sized square in the XY plane facing -Z (towards a camera looking along +Z),
    // with uvs over [0, 1]; particle billboards use it.
    MeshBuilder& AddQuad(const glm::vec2& size = glm::vec2(1.0f),
                         const glm::mat4& transform = glm::mat4(1.0f));
    // Another mesh's triangles; its vertex colours are multiplied by `color`.
    MeshBuilder& AddMesh(const Mesh& mesh, const glm::mat4& transform = glm::mat4(1.0f));

    int VertexCount() const { return static_cast<int>(_positions.size()); }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    void Clear();

    // A new mesh holding everything added so far.
    std::shared_ptr<Mesh> Build(std::string name = {}) const;

    // One-primitive meshes.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = defaultSegments,
                                        int rings = defaultRings);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                         int segments = defaultSegments, int capRings = defaultRings / 2);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                          int segments = defaultSegments);
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f,
                                      int segments = defaultSegments);
    static std::shared_ptr<Mesh> Plane(const glm::vec2& size = glm::vec2(10.0f), int cellsX = 1,
                                       int cellsZ = 1);
    static std::shared_ptr<Mesh> Quad();

private:
    // Starts a primitive: vertices added until the next Begin are placed by `transform`.
    void Begin(const glm::mat4& transform);
    uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
    // Adds the triangle wound so that it faces the way its vertices' normals point.
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    void Face4(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // A disc of `segments` facing `normal` at height y (a cylinder's or cone's base).
    void Disc(float radius, float y, const glm::vec3& normal, int segments);

    std::vector<glm::vec3> _positions;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec4> _colors;
    std::vector<glm::vec2> _uvs;
    std::vector<uint32_t> _indices;
    glm::mat4 _transform{1.0f};
    glm::mat3 _normalMatrix{1.0f};
};

} // namespace eng
