#pragma once
// Breaks styled text into lines and places each stretch of it, in canvas units, with the
// origin at the top-left of the text block and y growing downwards (the order lines are read).
// Lines break at '\n' and, when wrapping, before a word that would cross maxWidth (a word
// longer than a whole line is broken between characters). Spaces at the end of a line do
// not count towards its width.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichText.h"

namespace eng {

struct TextLayoutSettings {
    float fontSize = 36.0f;
    FontFace face = FontFace::Regular;
    bool wrap = false;
    // Used only when wrapping.
    float maxWidth = 0.0f;
    // Multiplier of the natural line height.
    float lineSpacing = 1.0f;
};

// One stretch of text drawn with one font, size and colour.
struct TextSegment {
    std::string text;
    // Top-left of the stretch's line box of its own font size.
    glm::vec2 position{0.0f};
    float width = 0.0f;
    float fontSize = 0.0f;
    FontFace face = FontFace::Regular;
    // The markup's colour; none for the label's colour.
    std::optional<glm::vec4> color;
    int line = 0;
};

struct TextLine {
    float top = 0.0f;
    float height = 0.0f;
    float width = 0.0f;
    int firstSegment = 0;
    int segmentCount = 0;
};

struct TextLayoutResult {
    std::vector<TextSegment> segments;
    std::vector<TextLine> lines;
    // Width of the widest line and height of all lines.
    glm::vec2 size{0.0f};
};

class TextLayout {
public:
    static TextLayoutResult Layout(const std::vector<RichText::Run>& runs,
                                   const TextLayoutSettings& settings);
    // The face a run is drawn with: bold markup turns Regular into Bold.
    static FontFace FaceFor(FontFace base, bool bold);
};

} // namespace eng
