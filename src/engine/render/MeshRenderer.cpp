/*
 * Keeps the list of enabled mesh renderers through the enable hooks and works out each one's drawn
 * matrix.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace eng {
namespace {
ActiveList<MeshRenderer>& Renderers() {
    static ActiveList<MeshRenderer> list;
    return list;
}
} // namespace

const std::vector<MeshRenderer*>& MeshRenderer::ActiveRenderers() { return Renderers().Items(); }

glm::mat4 MeshRenderer::DrawnMatrix() const {
    const glm::mat4& model = GetTransform().LocalToWorldMatrix();
    // The warp stands on the left, so it acts after the object's placement.
    return warp && warp->active ? warp->matrix * model : model;
}

void MeshRenderer::OnEnable() { Renderers().Add(this, _activeSlot); }

void MeshRenderer::OnDisable() { Renderers().Remove(this, _activeSlot); }

} // namespace eng
