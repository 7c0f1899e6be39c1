#pragma once
// A rich-text label: `text` with the markup of RichText, drawn with one of the interface's
// font faces inside its rect, aligned nine ways, optionally wrapped at the rect's width,
// and optionally auto-sized: the largest font size between fontSizeMin and fontSizeMax at
// which the text fits the rect. Text that does not fit overflows the rect (it is not cut).
//
// A label is a layout element: its preferred width is its text on one line, its preferred
// height the height of its text wrapped at its current width.
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Label final : public Graphic {
public:
    std::string text;
    // Font size in canvas units (the height of a line).
    float fontSize = 36.0f;
    FontFace face = FontFace::Regular;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    bool autoSize = false;
    float fontSizeMin = 18.0f;
    float fontSizeMax = 72.0f;

    // A copy of the text drawn under it, moved by shadowOffset; alpha 0 for none.
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 shadowOffset{0.0f, -4.0f};
    // An outline around every glyph, outlineWidth wide; 0 for none.
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.6f};

    Kind GetKind() const override { return Kind::Label; }

    // The text laid out in the current rect (origin at the text block's top-left; see
    // TextLayout), cached until something it depends on changes.
    const TextLayoutResult& GetTextLayout() const;
    // The font size used: fontSize, or the auto-size result.
    float GetRenderedFontSize() const;
    // Where the laid-out block starts in the rect's own space (its top-left corner).
    glm::vec2 TextOrigin() const;

    float GetPreferredWidth() const;
    float GetPreferredHeight() const;

private:
    struct CacheKey {
        std::string text;
        float fontSize, fontSizeMin, fontSizeMax, lineSpacing;
        glm::vec2 extents;
        FontFace face;
        bool wrap, richText, autoSize;
    };
    CacheKey Key(glm::vec2 extents) const;
    bool Matches(const CacheKey& key, glm::vec2 extents) const;
    glm::vec2 Extents() const;
    TextLayoutResult LayoutAt(float size, float width, bool wrapLines) const;

    mutable bool _cached = false;
    mutable CacheKey _key{};
    mutable TextLayoutResult _layout;
    mutable float _renderedSize = 0;
    // The layout passes ask for preferred sizes every frame; these remember the last answers.
    mutable CacheKey _preferredWidthKey{};
    mutable float _preferredWidth = -1;
    mutable CacheKey _preferredHeightKey{};
    mutable float _preferredHeight = -1;
};

} // namespace eng
