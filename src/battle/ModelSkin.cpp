#include "battle/ModelSkin.h"

#include <unordered_map>

#include "engine/render/MeshRenderer.h"

namespace {
// Which skin last painted a renderer (by renderer id).
std::unordered_map<uint32_t, eng::ObjectId>& Painter() {
    static std::unordered_map<uint32_t, eng::ObjectId> painter;
    return painter;
}
} // namespace

bool ModelSkin::IsPainting() const {
    if (parts.empty() || !parts[0].renderer) return false;
    auto it = Painter().find(parts[0].renderer->GetId().index);
    return it != Painter().end() && it->second == GetId();
}

void ModelSkin::OnEnable() {
    for (Part& p : parts)
        if (eng::MeshRenderer* r = p.renderer.Get()) {
            r->color = p.color;
            r->SetEnabled(true);
            Painter()[r->GetId().index] = GetId();
        }
}

void ModelSkin::OnDisable() {
    if (!IsPainting()) return;
    for (Part& p : parts)
        if (eng::MeshRenderer* r = p.renderer.Get()) {
            r->SetEnabled(false);
            Painter().erase(r->GetId().index);
        }
}
