#include "battle/ModelSkin.h"

#include <algorithm>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace {
// Which skin last painted a renderer, by renderer id index (a null id for none). Object
// indices are dense: a table indexed by them, unlike a hash map, does not allocate each time
// a skin is switched on.
std::vector<eng::ObjectId>& Painter() {
    static std::vector<eng::ObjectId> painter;
    return painter;
}

void SetPainter(uint32_t renderer, eng::ObjectId skin) {
    std::vector<eng::ObjectId>& painter = Painter();
    if (renderer >= painter.size()) {
        if (skin.IsNull()) return;
        painter.resize(std::max<size_t>(renderer + 1, painter.size() * 2));
    }
    painter[renderer] = skin;
}
} // namespace

bool ModelSkin::IsPainting() const {
    if (parts.empty() || !parts[0].renderer) return false;
    const uint32_t index = parts[0].renderer->GetId().index;
    return index < Painter().size() && Painter()[index] == GetId();
}

void ModelSkin::OnEnable() {
    for (Part& p : parts)
        if (eng::MeshRenderer* r = p.renderer.Get()) {
            r->color = p.color;
            if (p.material) r->material = p.material;
            r->SetEnabled(true);
            SetPainter(r->GetId().index, GetId());
        }
}

void ModelSkin::OnDisable() {
    if (!IsPainting()) return;
    for (Part& p : parts)
        if (eng::MeshRenderer* r = p.renderer.Get()) {
            r->SetEnabled(false);
            SetPainter(r->GetId().index, eng::ObjectId{});
        }
}
