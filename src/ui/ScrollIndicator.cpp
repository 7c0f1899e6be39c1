/*
 * Derives the visible share and window position from the list's current geometry each frame, then
 * applies both to the thumb and chevrons. Missing content or viewport leaves the last state
 * standing.
 */
#include "ui/ScrollIndicator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

void ScrollIndicator::LateUpdate() {
    const eng::ScrollRect* list = scroll.Get();
    const eng::RectTransform* content = list ? list->content.Get() : nullptr;
    const eng::RectTransform* view = list ? list->viewport.Get() : nullptr;
    if (!content || !view) return;
    const float contentWidth = content->GetRect().width, viewWidth = view->GetRect().width;
    // The half-unit margin keeps tiny size differences from counting as overflow.
    const bool overflows = contentWidth > viewWidth + 0.5f;
    _share = overflows ? viewWidth / contentWidth : 1.0f;
    // Clamping keeps the thumb inside its track even if the list reports a position beyond its
    // ends.
    _position = overflows ? std::clamp(list->GetNormalizedPosition().x, 0.0f, 1.0f) : 0.0f;

    if (eng::RectTransform* t = track.Get()) {
        if (t->GetGameObject().IsActiveSelf() != overflows) t->GetGameObject().SetActive(overflows);
        if (eng::RectTransform* th = thumb.Get(); th && overflows) {
            // A view of 300 over content of 1200 gives share 0.25; on a 200 track the thumb is 50
            // wide, and position 0.5 puts it at 75.
            const float width = t->GetRect().width, thumbWidth = width * _share;
            th->sizeDelta.x = thumbWidth;
            th->anchoredPosition.x = (width - thumbWidth) * _position;
        }
    }
    // A hundredth of the scroll range of slack, so resting at an end shows no chevron there.
    const float slack = 0.01f;
    if (eng::GameObject* left = moreLeft.Get()) {
        const bool show = overflows && _position > slack;
        if (left->IsActiveSelf() != show) left->SetActive(show);
    }
    if (eng::GameObject* right = moreRight.Get()) {
        const bool show = overflows && _position < 1 - slack;
        if (right->IsActiveSelf() != show) right->SetActive(show);
    }
}
