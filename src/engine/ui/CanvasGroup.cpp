/*
 * Walks from the object up to the root, multiplying alphas and and-ing switches, so two nested
 * groups at 0.5 give 0.25 and a single switch that is off wins.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

CanvasGroup::State CanvasGroup::Combined(const GameObject& object) {
    State state;
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent()) {
        const GameObject& object = t->GetGameObject();
        const RectTransform* rect = RectTransform::Of(object);
        const CanvasGroup* group = rect ? rect->GetRoles().canvasGroup : object.GetComponent<CanvasGroup>();
        if (!group || !group->IsEnabled()) continue;
        state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        // Tested after this group's own values went in, so only the groups above are left out.
        if (group->ignoreParentGroups) break;
    }
    return state;
}

} // namespace eng
