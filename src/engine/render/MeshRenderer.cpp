/*
 * Keeps one process-wide list of renderers: enabling adds a renderer, disabling removes it, and
 * both pass the slot stored in it.
 */
#include "engine/render/MeshRenderer.h"

namespace eng {
namespace {
ActiveList<MeshRenderer>& Renderers() {
    static ActiveList<MeshRenderer> list;
    return list;
}
} // namespace

const std::vector<MeshRenderer*>& MeshRenderer::ActiveRenderers() { return Renderers().Items(); }

void MeshRenderer::OnEnable() { Renderers().Add(this, _activeSlot); }

void MeshRenderer::OnDisable() { Renderers().Remove(this, _activeSlot); }

} // namespace eng
