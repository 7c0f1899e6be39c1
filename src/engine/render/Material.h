#pragma once
// How a surface is shaded: its base colour, lit or unlit, opaque or blended, an optional
// emissive glow, and whether it casts and receives shadows.
//
// Materials are shared through std::shared_ptr; every object drawn with the same mesh and
// the same material goes into one instanced draw call, each with its own colour tint
// (MeshRenderer::color), so a team's fighters share their materials.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace eng {

enum class BlendMode {
    Opaque,      // alpha ignored, depth written
    Transparent, // blended by alpha, drawn after the opaque objects, farthest first
    Additive,    // colour added (glows, sparks), drawn with the transparent ones
};

class Material {
public:
    Material();
    explicit Material(std::string name, const glm::vec4& color = glm::vec4(1.0f));
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    std::string name;
    // Multiplied with the vertex colour and the instance tint; alpha matters when blended.
    glm::vec4 color{1.0f};
    // Lit by the directional light and the ambient light; unlit draws the colour as it is.
    bool lit = true;
    BlendMode blendMode = BlendMode::Opaque;
    // Added to the shaded colour, unaffected by light and shadow.
    glm::vec3 emission{0.0f};
    bool castShadows = true;
    bool receiveShadows = true;
    // Draws back faces too (trails, particles, thin planes).
    bool doubleSided = false;
    // Cuts the quad of a particle into a soft-edged disc (uses the mesh's uvs).
    bool roundParticle = false;
    // Opaque materials are drawn in ascending order of this (then grouped by material and
    // mesh). A large background behind everything else (the ground, hills) draws later, so
    // the depth test skips its pixels hidden behind what was drawn first instead of shading
    // them and then painting over them.
    int drawOrder = 0;

    bool IsBlended() const { return blendMode != BlendMode::Opaque; }
    // Unique for the process's lifetime; batching keys on it.
    uint64_t Id() const { return _id; }

    // A shared unlit, alpha-blended, double-sided material for particles and trails
    // (white; the particles' and trails' colours tint it).
    static std::shared_ptr<Material> DefaultParticle();
    // The same for trails, without the disc cut.
    static std::shared_ptr<Material> DefaultTrail();
    // A shared lit white material, for meshes given none.
    static std::shared_ptr<Material> DefaultLit();

private:
    uint64_t _id;
};

} // namespace eng
