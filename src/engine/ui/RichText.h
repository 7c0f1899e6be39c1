#pragma once
// The markup of label texts: `<color=#RRGGBB>…</color>` (also #RGB, #RRGGBBAA and the
// names red, green, blue, yellow, orange, purple, white, black, grey), the short form
// `<#RRGGBB>…</color>`, `<b>…</b>` and `<size=N>…</size>` (N in canvas units, or N% of the
// label's size). Tags nest; a closing tag ends the innermost open tag of its kind. Text
// that is not a well-formed known tag, a stray closing tag included, is shown as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace eng {

class RichText {
public:
    // A stretch of text with one style.
    struct Run {
        std::string text;
        // The colour given by markup; none to use the label's colour.
        std::optional<glm::vec4> color;
        bool bold = false;
        // Font size multiplier relative to the label's size.
        float sizeScale = 1.0f;
        friend bool operator==(const Run&, const Run&) = default;
    };

    // Splits `text` into runs. With `markup` false the whole text is one run, tags included.
    // `baseSize` is the label's font size, against which `<size=N>` is taken. Adjacent runs
    // of the same style are merged; empty runs are dropped.
    static std::vector<Run> Parse(std::string_view text, bool markup = true, float baseSize = 1.0f);
    // The text without its tags.
    static std::string StripTags(std::string_view text);
    // A colour from "#RGB", "#RRGGBB", "#RRGGBBAA" or one of the names above.
    static std::optional<glm::vec4> ParseColor(std::string_view value);
};

} // namespace eng
