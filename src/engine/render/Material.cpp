/*
 * Gives each material a process-wide id and supplies three shared defaults, for lit meshes,
 * particles and trails. Each default is built at its first request and then handed out as the same
 * object, so changing it changes everything drawn with it, while users of one default can share
 * batches.
 */
#include "engine/render/Material.h"

#include <utility>

namespace eng {
namespace {
// Ids start at 1. The counter is not synchronised, so materials must be created on one thread at a
// time.
uint64_t NextMaterialId() {
    static uint64_t next = 0;
    return ++next;
}
} // namespace

Material::Material() : _id(NextMaterialId()) {}

Material::Material(std::string materialName, const glm::vec4& baseColor)
    : name(std::move(materialName)), color(baseColor), _id(NextMaterialId()) {}

std::shared_ptr<Material> Material::DefaultParticle() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Default-Particle");
        m->lit = false;
        m->blendMode = BlendMode::Transparent;
        m->castShadows = false;
        m->receiveShadows = false;
        m->doubleSided = true;
        m->roundParticle = true;
        return m;
    }();
    return material;
}

std::shared_ptr<Material> Material::DefaultTrail() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Default-Trail");
        m->lit = false;
        m->blendMode = BlendMode::Transparent;
        m->castShadows = false;
        m->receiveShadows = false;
        m->doubleSided = true;
        return m;
    }();
    return material;
}

std::shared_ptr<Material> Material::DefaultLit() {
    static const std::shared_ptr<Material> material = std::make_shared<Material>("Default-Lit");
    return material;
}

} // namespace eng
