/*
 * Hit-tests an image in its rect's own space, first against the rect, then for circles against the
 * circle inscribed in it.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace eng {

bool Image::HitTest(glm::vec2 screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return false;
    glm::vec2 local;
    if (!rect->ScreenPointToLocalPoint(screenPoint, local)) return false;
    const Rect r = rect->GetRect();
    if (!r.Contains(local)) return false;
    if (sprite.shape != ImageShape::Circle) return true;
    // A 200 by 100 rect gives radius 50, so a point 60 right of centre misses.
    const float radius = std::min(r.width, r.height) * 0.5f;
    const glm::vec2 d = local - r.Center();
    return d.x * d.x + d.y * d.y <= radius * radius;
}

} // namespace eng
