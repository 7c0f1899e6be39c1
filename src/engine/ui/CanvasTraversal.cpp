/*
 * Flattens the object tree below a canvas into a list of graphics in drawing order, each carrying
 * the alpha, input flags and clip in force at its place. Collect first folds the groups and masks
 * above the layer into a starting State, then Visit recurses downwards and refines it. State
 * travels by value, so what one branch applies never reaches its siblings.
 */
#include "engine/ui/CanvasTraversal.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

struct State {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool clipped = false;
    Rect clip;
};

Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.Min(), b.Min());
    // Boxes that don't meet collapse to zero size instead of turning inside out: x ranges 0..10
    // and 20..30 give lo 20 and hi 20.
    const glm::vec2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
    return Rect::MinMax(lo, hi);
}

void ApplyGroup(const CanvasGroup& group, State& state) {
    // Only alpha and the two flags start afresh here; the clip of the masks above stays in force.
    if (group.ignoreParentGroups) {
        state.alpha = 1.0f;
        state.blocksRaycasts = state.interactable = true;
    }
    state.alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
    state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
    state.interactable = state.interactable && group.interactable;
}

void ApplyMask(const RectTransform& rect, State& state) {
    const Rect bounds = rect.GetScreenBounds();
    state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
    state.clipped = true;
}

template <class T>
const T* Enabled(const T* c) {
    return c && c->IsEnabled() ? c : nullptr;
}

// The state the layer's object inherits from above it.
State Inherited(const GameObject& layerObject) {
    std::vector<const RectTransform*> chain;
    for (const Transform* t = layerObject.GetTransform().GetParent(); t; t = t->GetParent())
        if (const RectTransform* rect = RectTransform::Of(t->GetGameObject())) chain.push_back(rect);
    State state;
    // The chain was gathered from the parent upwards, so it is walked backwards: a group that
    // ignores its parents must reset what they set, not the reverse.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectTransform::Roles& roles = (*it)->GetRoles();
        if (const CanvasGroup* g = Enabled(roles.canvasGroup)) ApplyGroup(*g, state);
        if (Enabled(roles.mask)) ApplyMask(**it, state);
    }
    return state;
}

void Visit(const GameObject& object, const GameObject& layerObject, State state,
           std::vector<CanvasItem>& out) {
    if (!object.IsActiveInHierarchy()) return;
    // Objects without a rect take no part themselves; what is below them still does.
    if (const RectTransform* rect = RectTransform::Of(object)) {
        const RectTransform::Roles& roles = rect->GetRoles();
        // The layer's own canvas is exempt from this test, otherwise an overriding canvas would
        // reject itself when collected as a layer.
        if (const Canvas* canvas = roles.canvas; canvas && &object != &layerObject) {
            // A switched-off canvas shows nothing; an overriding one is a layer of its own.
            if (!canvas->IsEnabled() || canvas->overrideSorting) return;
        }
        if (const CanvasGroup* group = Enabled(roles.canvasGroup)) ApplyGroup(*group, state);
        if (Graphic* graphic = roles.graphic; graphic && graphic->IsEnabled()) {
            CanvasItem item;
            item.graphic = graphic;
            item.alpha = state.alpha;
            item.blocksRaycasts = state.blocksRaycasts;
            item.interactable = state.interactable;
            item.clipped = state.clipped;
            item.clip = state.clip;
            out.push_back(item);
        }
        // Applied after the object's own graphic is recorded, so a mask clips what is below it but
        // not the graphic beside it.
        if (Enabled(roles.mask)) ApplyMask(*rect, state);
    }
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) Visit(t.GetChild(i)->GetGameObject(), layerObject, state, out);
}

} // namespace

void CanvasTraversal::Collect(const Canvas& layer, std::vector<CanvasItem>& out) {
    const GameObject& object = layer.GetGameObject();
    Visit(object, object, Inherited(object), out);
}

} // namespace eng
