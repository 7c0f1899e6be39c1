/*
 * Lays out a label's text and caches the result together with the inputs it came from. Text, sizes
 * and flags are public fields that change without notice, so each getter compares them with its
 * stored key and redoes the layout only on a difference. GetTextLayout also settles the rendered
 * font size, which GetRenderedFontSize and, for auto-sized labels, GetPreferredHeight take from
 * it.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {

glm::vec2 Label::Extents() const {
    const RectTransform* rect = GetRectTransform();
    return rect ? rect->GetSize() : glm::vec2(0.0f);
}

// A new field that affects layout has to go into CacheKey, here and into Matches, or changing it
// would leave a stale layout in use.
Label::CacheKey Label::Key(glm::vec2 extents) const {
    return {text, fontSize, fontSizeMin, fontSizeMax, lineSpacing, extents, face, wrap, richText, autoSize};
}

bool Label::Matches(const CacheKey& key, glm::vec2 extents) const {
    // The text is compared last, so a cheap difference elsewhere skips the string comparison.
    return key.extents == extents && key.fontSize == fontSize && key.fontSizeMin == fontSizeMin &&
           key.fontSizeMax == fontSizeMax && key.lineSpacing == lineSpacing && key.face == face &&
           key.wrap == wrap && key.richText == richText && key.autoSize == autoSize && key.text == text;
}

TextLayoutResult Label::LayoutAt(float size, float width, bool wrapLines) const {
    TextLayoutSettings settings;
    settings.fontSize = size;
    settings.face = face;
    settings.wrap = wrapLines;
    settings.maxWidth = width;
    settings.lineSpacing = lineSpacing;
    return TextLayout::Layout(RichText::Parse(text, richText, size), settings);
}

const TextLayoutResult& Label::GetTextLayout() const {
    const glm::vec2 extents = Extents();
    if (_cached && Matches(_key, extents)) return _layout;
    if (!autoSize) {
        _renderedSize = fontSize;
        _layout = LayoutAt(fontSize, extents.x, wrap);
    } else {
        // The largest size that fits, to a tenth of a unit.
        const float lowest = std::max(1.0f, std::min(fontSizeMin, fontSizeMax));
        // Keeps the range ordered and at least 1: limits given as 40 and 20 both become 20.
        const float highest = std::max(lowest, fontSizeMax);
        auto fits = [&](const TextLayoutResult& r) {
            // The small tolerance keeps rounding from rejecting text that fills the rect exactly.
            return r.size.x <= extents.x + 0.01f && r.size.y <= extents.y + 0.01f;
        };
        // Trying the largest size first spares the search when the text already fits.
        TextLayoutResult best = LayoutAt(highest, extents.x, wrap);
        float bestSize = highest;
        if (!fits(best)) {
            float lo = lowest, hi = highest;
            // Kept if nothing larger fits, even when this size overflows too.
            best = LayoutAt(lowest, extents.x, wrap);
            bestSize = lowest;
            // Bisection: hi is a size that failed, lo the best that fitted, or the minimum. From
            // 18 to 72 the gap of 54 falls below 0.1 after ten halvings; the limit of 12 bounds
            // the layouts done for wider ranges.
            for (int i = 0; i < 12 && hi - lo > 0.1f; ++i) {
                const float mid = (lo + hi) * 0.5f;
                TextLayoutResult r = LayoutAt(mid, extents.x, wrap);
                if (fits(r)) {
                    lo = mid;
                    best = std::move(r);
                    bestSize = mid;
                } else {
                    hi = mid;
                }
            }
        }
        _renderedSize = bestSize;
        _layout = std::move(best);
    }
    _key = Key(extents);
    _cached = true;
    return _layout;
}

float Label::GetRenderedFontSize() const {
    // Called for its side effect of bringing _renderedSize up to date.
    GetTextLayout();
    return _renderedSize;
}

glm::vec2 Label::TextOrigin() const {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return glm::vec2(0.0f);
    const Rect r = rect->GetRect();
    const TextLayoutResult& layout = GetTextLayout();
    const float v = VerticalAlignment(alignment);
    // The rect's y runs upward, so its top is r.y + r.height. With height 100, a block 40 high and
    // v at 0.5, the origin lies 30 below the top.
    return {r.x, r.y + r.height - (r.height - layout.size.y) * v};
}

float Label::GetPreferredWidth() const {
    // One line does not depend on the rect.
    if (_preferredWidth >= 0 && Matches(_preferredWidthKey, glm::vec2(0.0f))) return _preferredWidth;
    // An auto-sized label asks for the width at its largest size. The key uses zero extents, so
    // resizing the rect does not discard the answer.
    _preferredWidth = LayoutAt(autoSize ? fontSizeMax : fontSize, 0.0f, false).size.x;
    _preferredWidthKey = Key(glm::vec2(0.0f));
    return _preferredWidth;
}

float Label::GetPreferredHeight() const {
    const glm::vec2 extents = Extents();
    // The initial -1 means nothing has been measured yet.
    if (_preferredHeight >= 0 && Matches(_preferredHeightKey, extents)) return _preferredHeight;
    const float size = autoSize ? GetRenderedFontSize() : fontSize;
    _preferredHeight = LayoutAt(size, extents.x, wrap).size.y;
    _preferredHeightKey = Key(extents);
    return _preferredHeight;
}

} // namespace eng
