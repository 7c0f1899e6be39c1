/*
 * Collects the graphics under the pointer for one ray caster and keeps the list of enabled ones.
 * OnEnable and OnDisable maintain that registry, which All() exposes. Raycast goes through the
 * drawing layers, keeps those its own canvas answers for, and tests each graphic that
 * CanvasTraversal collects from them.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

std::vector<GraphicRaycaster*>& Registry() {
    static std::vector<GraphicRaycaster*> all;
    return all;
}

// A disabled caster does not count, so its layer falls to the nearest enabled caster above it.
bool HasOwnRaycaster(const Canvas& layer) {
    const GraphicRaycaster* r = layer.GetComponent<GraphicRaycaster>();
    return r && r->IsActiveAndEnabled();
}

// The drawing layer that draws `layer`'s ancestors' content: the nearest layer above it.
const Canvas* LayerAbove(const Canvas& layer) {
    for (const Transform* t = layer.GetTransform().GetParent(); t; t = t->GetParent()) {
        const RectTransform* rect = RectTransform::Of(t->GetGameObject());
        // Objects with a RectTransform have their canvas at hand in the roles; others need a
        // component lookup.
        const Canvas* c = rect ? rect->GetRoles().canvas : t->GetGameObject().GetComponent<Canvas>();
        if (c && c->IsEnabled() && c->IsDrawingLayer()) return c;
    }
    return nullptr;
}

} // namespace

// Erasing an entry that is already gone does nothing, so this also works after OnDisable, and no
// dangling pointer stays in the list.
GraphicRaycaster::~GraphicRaycaster() { std::erase(Registry(), this); }

const std::vector<GraphicRaycaster*>& GraphicRaycaster::All() { return Registry(); }

void GraphicRaycaster::OnEnable() {
    // The search keeps a caster from being listed twice, which would report its hits twice.
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void GraphicRaycaster::OnDisable() { std::erase(Registry(), this); }

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    const Canvas* own = GetComponent<Canvas>();
    if (!own || !own->IsEnabled() || !own->IsDrawingLayer()) return;
    std::vector<Canvas*> layers;
    Canvas::DrawingOrder(layers);
    std::vector<CanvasItem> items;
    for (int layerIndex = 0; layerIndex < static_cast<int>(layers.size()); ++layerIndex) {
        const Canvas& layer = *layers[layerIndex];
        // Ours, or a layer below ours without its own caster.
        bool covered = &layer == own;
        // Climbs from layer to layer until it meets our canvas or another caster. With A above B
        // above C and a caster on A only, C climbs through B to A and is covered. An enabled
        // caster on B ends the climb there, leaving both B and C to it.
        if (!covered && !HasOwnRaycaster(layer))
            for (const Canvas* up = LayerAbove(layer); up && !covered; up = LayerAbove(*up)) {
                if (up == own)
                    covered = true;
                else if (HasOwnRaycaster(*up))
                    break;
            }
        if (!covered) continue;
        // One buffer serves all layers, so it is emptied for each.
        items.clear();
        CanvasTraversal::Collect(layer, items);
        for (int depth = 0; depth < static_cast<int>(items.size()); ++depth) {
            const CanvasItem& item = items[depth];
            const Graphic& graphic = *item.graphic;
            if (!graphic.raycastTarget || !item.blocksRaycasts) continue;
            if (item.clipped && !item.clip.Contains(eventData.position)) continue;
            if (!graphic.HitTest(eventData.position)) continue;
            RaycastResult hit;
            hit.gameObject = &graphic.GetGameObject();
            hit.graphic = const_cast<Graphic*>(&graphic);
            hit.sortingOrder = layer.sortingOrder;
            hit.layerIndex = layerIndex;
            // The index counts skipped graphics too, so it is the place in the layer's collected
            // order, not a count of hits.
            hit.depth = depth;
            hit.screenPosition = eventData.position;
            results.push_back(hit);
        }
    }
}

} // namespace eng
