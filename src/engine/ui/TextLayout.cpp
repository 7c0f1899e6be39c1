/*
 * Breaks styled runs into lines and returns positioned text segments with the total size. Tokenise
 * cuts the runs into words, spaces and newlines; Layout places these as pieces on lines, then
 * walks the lines to find heights and baselines and merges neighbouring pieces into segments.
 * Tokens and pieces hold only a run index and a byte range, so the runs must stay unchanged until
 * the segments copy their text out.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace eng {
namespace {

enum class TokenKind { Word, Space, Newline };

struct Token {
    int run;
    size_t begin;
    size_t end;
    TokenKind kind;
};

// A piece of a run placed on a line.
struct Piece {
    int run;
    size_t begin;
    size_t end;
    float x;
    float width;
    bool space;
};

// Reads the byte count of a character from its first byte: 0xC3 shifted right by 5 is 0x6, so 2
// bytes. A stray continuation byte counts as 1, so callers always advance.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// A token never crosses a run boundary, since each run has its own face and size to measure with.
// Each newline is a token of its own, so two in a row give an empty line.
void Tokenise(const std::vector<RichText::Run>& runs, std::vector<Token>& out) {
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        const std::string& text = runs[r].text;
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\n') {
                out.push_back({r, i, i + 1, TokenKind::Newline});
                ++i;
                continue;
            }
            const bool space = IsSpace(text[i]);
            size_t j = i;
            while (j < text.size() && text[j] != '\n' && IsSpace(text[j]) == space) ++j;
            out.push_back({r, i, j, space ? TokenKind::Space : TokenKind::Word});
            i = j;
        }
    }
}

} // namespace

// Bold changes only the Regular face; any other base face is kept as it is.
FontFace TextLayout::FaceFor(FontFace base, bool bold) {
    return bold && base == FontFace::Regular ? FontFace::Bold : base;
}

TextLayoutResult TextLayout::Layout(const std::vector<RichText::Run>& runs,
                                    const TextLayoutSettings& settings) {
    TextLayoutResult result;
    std::vector<Token> tokens;
    Tokenise(runs, tokens);

    auto sizeOf = [&](int run) { return settings.fontSize * runs[run].sizeScale; };
    auto faceOf = [&](int run) { return FaceFor(settings.face, runs[run].bold); };
    auto widthOf = [&](int run, size_t begin, size_t end) {
        return FontLibrary::TextWidth(faceOf(run), sizeOf(run),
                                      std::string_view(runs[run].text).substr(begin, end - begin));
    };

    // The small margin keeps text that exactly fills the width from wrapping through float
    // rounding.
    const float limit = settings.maxWidth + 0.01f;
    // Starts with one line, so there is always a current line to add to.
    std::vector<std::vector<Piece>> lines(1);
    float x = 0;
    // The current line was started by a wrap (not by '\n'), so spaces at its start are dropped.
    bool wrapped = false;
    // Spaces alone do not count, so an indented first word does not leave a line of bare spaces
    // behind it.
    auto hasWord = [&] {
        return std::any_of(lines.back().begin(), lines.back().end(), [](const Piece& p) { return !p.space; });
    };
    auto newLine = [&](bool byWrap) {
        lines.emplace_back();
        x = 0;
        wrapped = byWrap;
    };

    for (const Token& tok : tokens) {
        if (tok.kind == TokenKind::Newline) {
            newLine(false);
            continue;
        }
        const float w = widthOf(tok.run, tok.begin, tok.end);
        if (tok.kind == TokenKind::Space) {
            if (wrapped && lines.back().empty()) continue;
            // A space never starts a new line: it stays after the word before it, even past the
            // limit, and the next word decides about wrapping.
            lines.back().push_back({tok.run, tok.begin, tok.end, x, w, true});
            x += w;
            continue;
        }
        // Example: with a limit of 40, a word of 20 and a space of 5 put x at 25; another word of
        // 20 would end at 45, so it goes to the next line.
        if (settings.wrap && x + w > limit && hasWord()) newLine(true);
        if (settings.wrap && w > limit) {
            // Longer than a whole line: break between characters.
            const std::string& text = runs[tok.run].text;
            size_t start = tok.begin;
            while (start < tok.end) {
                size_t end = start;
                float pieceWidth = 0;
                while (end < tok.end) {
                    // Steps by whole characters so that a multi-byte one is not split, and stops
                    // at the token's end if the last one is cut short.
                    const size_t next =
                        std::min(tok.end, end + Utf8Length(static_cast<unsigned char>(text[end])));
                    // Measures the whole stretch from start again rather than adding up single
                    // characters, so the width is that of the text as it will be placed.
                    const float candidate = widthOf(tok.run, start, next);
                    // The end > start test lets at least one character through even when it is
                    // wider than the line; without it the loop could not advance. With characters
                    // of 15 and a limit of 40, each line takes two.
                    if (x + candidate > limit && end > start) break;
                    end = next;
                    pieceWidth = candidate;
                }
                if (end == start && x > 0) {
                    newLine(true);
                    continue;
                }
                lines.back().push_back({tok.run, start, end, x, pieceWidth, false});
                x += pieceWidth;
                start = end;
                // Only when characters remain, so the text after the word can continue on its last
                // line.
                if (start < tok.end) newLine(true);
            }
            continue;
        }
        lines.back().push_back({tok.run, tok.begin, tok.end, x, w, false});
        x += w;
    }

    const float baseHeight = FontLibrary::LineHeight(settings.face, settings.fontSize) * settings.lineSpacing;
    const float baseAscent = FontLibrary::Ascent(settings.face, settings.fontSize);
    float top = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::vector<Piece>& pieces = lines[l];
        TextLine line;
        line.top = top;
        line.firstSegment = static_cast<int>(result.segments.size());
        float height = 0, ascent = 0;
        for (const Piece& p : pieces) {
            height = std::max(height,
                              FontLibrary::LineHeight(faceOf(p.run), sizeOf(p.run)) * settings.lineSpacing);
            ascent = std::max(ascent, FontLibrary::Ascent(faceOf(p.run), sizeOf(p.run)));
            // Trailing spaces are left out of the line width but still count for its height and
            // ascent.
            if (!p.space) line.width = std::max(line.width, p.x + p.width);
        }
        // A line without pieces, such as one between two newlines, has nothing to measure and
        // takes the height of the label's own font.
        if (pieces.empty()) {
            height = baseHeight;
            ascent = baseAscent;
        }
        line.height = height;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            // Pieces join when they follow each other in the same run on the same line, so a line
            // in one style becomes a single segment.
            const bool joins = !result.segments.empty() &&
                               result.segments.back().line == static_cast<int>(l) && i > 0 &&
                               pieces[i - 1].run == p.run && pieces[i - 1].end == p.begin;
            if (joins) {
                TextSegment& seg = result.segments.back();
                seg.text.append(runs[p.run].text, p.begin, p.end - p.begin);
                // Measured from the segment's start to the end of this piece, so unlike the line
                // width it includes trailing spaces.
                seg.width = p.x + p.width - seg.position.x;
                continue;
            }
            TextSegment seg;
            seg.text = runs[p.run].text.substr(p.begin, p.end - p.begin);
            // Puts all sizes on one baseline: in a line with ascent 30, a run with ascent 20
            // starts 10 lower.
            seg.position = {p.x, top + ascent - FontLibrary::Ascent(faceOf(p.run), sizeOf(p.run))};
            seg.width = p.width;
            seg.fontSize = sizeOf(p.run);
            seg.face = faceOf(p.run);
            seg.color = runs[p.run].color;
            seg.line = static_cast<int>(l);
            result.segments.push_back(std::move(seg));
        }
        // Taken as a difference because merged pieces add no segment; an empty line gets 0.
        line.segmentCount = static_cast<int>(result.segments.size()) - line.firstSegment;
        result.lines.push_back(line);
        result.size.x = std::max(result.size.x, line.width);
        top += height;
    }
    result.size.y = top;
    // Without this, empty input would yield one blank line of the base height.
    if (tokens.empty()) {
        result.lines.clear();
        result.size = glm::vec2(0.0f);
    }
    return result;
}

} // namespace eng
