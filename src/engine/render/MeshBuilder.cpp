/*
 * Assembles a mesh from simple shapes and existing meshes, each placed by its own transform. Every
 * Add method calls Begin to set that transform, appends vertices through Vertex and then joins
 * them into triangles; indices are offset by the vertices already present, so shapes can be
 * chained into one mesh. For the generated shapes Triangle settles the winding from the vertex
 * normals, so correct normals matter more than corner order. Build copies the result into a new
 * Mesh and leaves the builder usable.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace eng {

// Applies scale first, then rotation, then translation: with scale 2, no rotation and position
// (5,0,0), the point (1,0,0) lands at (7,0,0).
glm::mat4 MeshBuilder::Pose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

void MeshBuilder::Begin(const glm::mat4& transform) {
    _transform = transform;
    // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2 turns
    // the normal (1,1,0) into (0.5,1,0), which still fits the slope stretched from (1,-1,0) to
    // (2,-1,0). It needs an invertible transform, so no axis may be scaled to zero.
    _normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
}

// Appends to all four arrays at once, which keeps them equal in length as Mesh::SetVertices
// requires. The colour is whatever `color` holds at this moment.
uint32_t MeshBuilder::Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    _positions.push_back(glm::vec3(_transform * glm::vec4(position, 1.0f)));
    const glm::vec3 n = _normalMatrix * normal;
    const float length = glm::length(n);
    _normals.push_back(length > 1e-12f ? n / length : glm::vec3(0, 1, 0));
    _colors.push_back(color);
    _uvs.push_back(uv);
    return static_cast<uint32_t>(_positions.size() - 1);
}

// The three vertices must already be added, because their transformed positions and normals decide
// whether the triangle is kept and which way it faces.
void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 ab = _positions[b] - _positions[a];
    const glm::vec3 ac = _positions[c] - _positions[a];
    const glm::vec3 face = glm::cross(ab, ac);
    // Pole and zero-length-band triangles have no area and would only cost fill.
    const glm::vec3 bc = _positions[c] - _positions[b];
    const float longest2 = std::max({glm::dot(ab, ab), glm::dot(ac, ac), glm::dot(bc, bc)});
    // Both sides grow with the fourth power of size, so the test judges shape and not scale: a
    // right triangle with legs of 0.001 is kept just like one with legs of 1. Coinciding corners
    // give 0 <= 0 and are dropped.
    if (glm::dot(face, face) <= 1e-12f * longest2 * longest2) return;
    const glm::vec3 outward = _normals[a] + _normals[b] + _normals[c];
    // The front must look the way the normals point. This also covers mirroring transforms, since
    // positions and normals are mirrored alike.
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    _indices.insert(_indices.end(), {a, b, c});
}

// The corners must go round the quad in order, in either direction; a crossed order would make the
// two halves overlap.
void MeshBuilder::Face4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

// Uses the transform set by the calling shape's Begin. It adds its own rim vertices, because the
// cap's flat normal differs from the side's normal at the same points.
void MeshBuilder::Disc(float radius, float y, const glm::vec3& normal, int segments) {
    const uint32_t centre = Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(_positions.size());
    for (int s = 0; s < segments; ++s) {
        const float theta = 2.0f * kPi * s / segments;
        const float x = std::cos(theta), z = std::sin(theta);
        Vertex({radius * x, y, radius * z}, normal, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
    }
    // The remainder closes the fan: with 4 segments the last triangle joins rim vertices 3 and 0.
    for (int s = 0; s < segments; ++s) Triangle(centre, first + s, first + (s + 1) % segments);
}

MeshBuilder& MeshBuilder::AddBox(const glm::vec3& size, const glm::mat4& transform) {
    Begin(transform);
    const glm::vec3 h = size * 0.5f;
    // A face's outward normal and the two axes spanning it, along which the texture's u and v run.
    struct Face {
        glm::vec3 n, u, v;
    };
    static const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        // Each face gets its own four corners, 24 in all, so edges stay hard. For size (2,4,6) the
        // +X face has its centre at (1,0,0) and corners at (1,±2,±3).
        const glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        const uint32_t a = Vertex(c - u - v, f.n, {0, 0});
        const uint32_t b = Vertex(c + u - v, f.n, {1, 0});
        const uint32_t d = Vertex(c + u + v, f.n, {1, 1});
        const uint32_t e = Vertex(c - u + v, f.n, {0, 1});
        Face4(a, b, d, e);
    }
    return *this;
}

// Rows of vertices run from the top pole to the bottom one. Too small counts are raised to 3
// segments and 2 rings, the least that encloses a volume.
MeshBuilder& MeshBuilder::AddSphere(float radius, const glm::mat4& transform, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Begin(transform);
    const uint32_t first = static_cast<uint32_t>(_positions.size());
    const int columns = segments + 1; // the seam is doubled so uvs wrap
    for (int r = 0; r <= rings; ++r) {
        // Latitude falls from 90 to -90 degrees; 2 rings give rows at 90, 0 and -90.
        const float phi = kPi * 0.5f - kPi * r / rings;
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * s / segments;
            const glm::vec3 n(std::cos(phi) * std::cos(theta), std::sin(phi),
                              std::cos(phi) * std::sin(theta));
            Vertex(n * radius, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = first + r * columns + s;
            const uint32_t b = a + 1;
            // In the rows at the poles two corners coincide, so Triangle drops one half of the
            // quad and keeps the other.
            Face4(a, b, b + columns, a + columns);
        }
    return *this;
}

// `height` is the full height including both caps. With exactly twice the radius, or less, the
// straight part has no length and the shape is a sphere.
MeshBuilder& MeshBuilder::AddCapsule(float radius, float height, const glm::mat4& transform, int segments,
                                     int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    BS_ASSERT(height >= 2.0f * radius - 1e-5f);
    const float half = std::max(0.0f, height * 0.5f - radius);
    Begin(transform);
    const uint32_t first = static_cast<uint32_t>(_positions.size());
    const int columns = segments + 1;
    // The equator appears twice, once per cap. With capRings 2, rows 0 to 2 lie at 90, 45 and 0
    // degrees and rows 3 to 5 at 0, -45 and -90; the quads between rows 2 and 3 form the straight
    // side.
    const int rows = 2 * (capRings + 1);
    const float total = half * 2.0f + radius * 2.0f;
    for (int row = 0; row < rows; ++row) {
        // Upper cap from the pole down to the equator, then the lower cap from its equator on.
        const bool upper = row <= capRings;
        const int k = upper ? row : row - (capRings + 1);
        const float phi = upper ? kPi * 0.5f * (1.0f - static_cast<float>(k) / capRings)
                                : -kPi * 0.5f * static_cast<float>(k) / capRings;
        const float yOffset = upper ? half : -half;
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * s / segments;
            const glm::vec3 n(std::cos(phi) * std::cos(theta), std::sin(phi),
                              std::cos(phi) * std::sin(theta));
            const glm::vec3 p = n * radius + glm::vec3(0, yOffset, 0);
            // v follows the height from 0 at the bottom to 1 at the top: radius 0.5 and height 2
            // put the upper equator at y 0.5, so v is 0.75. The check avoids dividing by zero for
            // a capsule without size.
            Vertex(p, n, {static_cast<float>(s) / segments, total > 0 ? (p.y + total * 0.5f) / total : 0.0f});
        }
    }
    for (int row = 0; row + 1 < rows; ++row)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = first + row * columns + s;
            const uint32_t b = a + 1;
            Face4(a, b, b + columns, a + columns);
        }
    return *this;
}

MeshBuilder& MeshBuilder::AddCylinder(float radius, float height, const glm::mat4& transform, int segments) {
    segments = std::max(segments, 3);
    Begin(transform);
    const float h = height * 0.5f;
    const uint32_t first = static_cast<uint32_t>(_positions.size());
    // Bottom and top vertices alternate, and the first pair is repeated at the end so that u can
    // reach 1 at the seam.
    for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * kPi * s / segments;
        const glm::vec3 n(std::cos(theta), 0, std::sin(theta));
        const float u = static_cast<float>(s) / segments;
        Vertex(n * radius + glm::vec3(0, -h, 0), n, {u, 0});
        Vertex(n * radius + glm::vec3(0, h, 0), n, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = first + 2 * s;
        // Bottom vertices have even offsets and top ones odd, so the first quad goes round as 0,
        // 2, 3, 1.
        Face4(a, a + 2, a + 3, a + 1);
    }
    Disc(radius, h, {0, 1, 0}, segments);
    Disc(radius, -h, {0, -1, 0}, segments);
    return *this;
}

MeshBuilder& MeshBuilder::AddCone(float radius, float height, const glm::mat4& transform, int segments) {
    segments = std::max(segments, 3);
    Begin(transform);
    const float h = height * 0.5f;
    // The side's normal leans upwards by the slope: with radius 3 and height 4 it is (0.8, 0.6, 0)
    // at angle 0.
    auto slant = [&](float theta) {
        return glm::normalize(glm::vec3(height * std::cos(theta), radius, height * std::sin(theta)));
    };
    for (int s = 0; s < segments; ++s) {
        const float t0 = 2.0f * kPi * s / segments;
        const float t1 = 2.0f * kPi * (s + 1) / segments;
        const float tm = (t0 + t1) * 0.5f;
        // Neighbouring faces do not share base vertices, but those at the same angle get the same
        // normal, so the side still shades smoothly there.
        const uint32_t a = Vertex({radius * std::cos(t0), -h, radius * std::sin(t0)}, slant(t0),
                                  {static_cast<float>(s) / segments, 0});
        const uint32_t b = Vertex({radius * std::cos(t1), -h, radius * std::sin(t1)}, slant(t1),
                                  {static_cast<float>(s + 1) / segments, 0});
        // One apex vertex per face, with the face's middle normal, keeps the tip shaded.
        const uint32_t apex = Vertex({0, h, 0}, slant(tm), {(s + 0.5f) / segments, 1});
        Triangle(a, b, apex);
    }
    Disc(radius, -h, {0, -1, 0}, segments);
    return *this;
}

// Lies in the XZ plane facing +Y, centred on the origin. The cell counts only subdivide it; the
// size stays the same.
MeshBuilder& MeshBuilder::AddPlane(const glm::vec2& size, const glm::mat4& transform, int cellsX,
                                   int cellsZ) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    Begin(transform);
    const uint32_t first = static_cast<uint32_t>(_positions.size());
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            const glm::vec2 uv(static_cast<float>(x) / cellsX, static_cast<float>(z) / cellsZ);
            Vertex({(uv.x - 0.5f) * size.x, 0, (uv.y - 0.5f) * size.y}, {0, 1, 0}, uv);
        }
    const int columns = cellsX + 1;
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            const uint32_t a = first + z * columns + x;
            // With 2 by 1 cells a row has 3 vertices, so the first cell joins 0, 1, 4 and 3.
            Face4(a, a + 1, a + 1 + columns, a + columns);
        }
    return *this;
}

MeshBuilder& MeshBuilder::AddQuad(const glm::vec2& size, const glm::mat4& transform) {
    Begin(transform);
    // Faces -Z, so a viewer looking along +Z sees its front.
    const glm::vec3 n(0, 0, -1);
    const glm::vec2 h = size * 0.5f;
    const uint32_t a = Vertex({-h.x, -h.y, 0}, n, {0, 0});
    const uint32_t b = Vertex({h.x, -h.y, 0}, n, {1, 0});
    const uint32_t c = Vertex({h.x, h.y, 0}, n, {1, 1});
    const uint32_t d = Vertex({-h.x, h.y, 0}, n, {0, 1});
    Face4(a, b, c, d);
    return *this;
}

MeshBuilder& MeshBuilder::AddMesh(const Mesh& mesh, const glm::mat4& transform) {
    Begin(transform);
    const uint32_t first = static_cast<uint32_t>(_positions.size());
    // Vertex reads the `color` member, so it is overwritten for each vertex with the tint times
    // the mesh's own colour and restored after the loop.
    const glm::vec4 tint = color;
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        color = tint * (mesh.Colors().empty() ? glm::vec4(1.0f) : mesh.Colors()[i]);
        Vertex(mesh.Positions()[i], mesh.Normals().empty() ? glm::vec3(0, 1, 0) : mesh.Normals()[i],
               mesh.Uvs().empty() ? glm::vec2(0.0f) : mesh.Uvs()[i]);
    }
    color = tint;
    // A mirroring transform turns every face inside out unless the winding flips with it.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const auto& indices = mesh.Indices();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = first + indices[i], b = first + indices[i + 1], c = first + indices[i + 2];
        if (mirrored)
            _indices.insert(_indices.end(), {a, c, b});
        else
            _indices.insert(_indices.end(), {a, b, c});
    }
    return *this;
}

// Leaves `color` as it is, so the next shape continues with the last colour set.
void MeshBuilder::Clear() {
    _positions.clear();
    _normals.clear();
    _colors.clear();
    _uvs.clear();
    _indices.clear();
}

// Each call makes a separate mesh with its own id, even when nothing was added in between.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(_positions, _normals, _colors, _uvs);
    mesh->SetIndices(_indices);
    return mesh;
}

// This and the helpers below return a new mesh per call; objects meant to share an instanced batch
// must share the returned pointer.
std::shared_ptr<Mesh> MeshBuilder::Box(const glm::vec3& size) {
    return MeshBuilder().AddBox(size).Build("Box");
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
    return MeshBuilder().AddSphere(radius, glm::mat4(1.0f), segments, rings).Build("Sphere");
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int capRings) {
    return MeshBuilder().AddCapsule(radius, height, glm::mat4(1.0f), segments, capRings).Build("Capsule");
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
    return MeshBuilder().AddCylinder(radius, height, glm::mat4(1.0f), segments).Build("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments) {
    return MeshBuilder().AddCone(radius, height, glm::mat4(1.0f), segments).Build("Cone");
}

std::shared_ptr<Mesh> MeshBuilder::Plane(const glm::vec2& size, int cellsX, int cellsZ) {
    return MeshBuilder().AddPlane(size, glm::mat4(1.0f), cellsX, cellsZ).Build("Plane");
}

std::shared_ptr<Mesh> MeshBuilder::Quad() { return MeshBuilder().AddQuad().Build("Quad"); }

} // namespace eng
