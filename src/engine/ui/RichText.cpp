/*
 * Splits marked-up text into runs of one style each. Parse scans for tags and keeps a list of the
 * open ones, ParseTag decides whether the text between angle brackets is a known tag, and Append
 * turns the open list into a style for the text before the tag. Whatever is not recognised stays
 * in the output as ordinary text, so malformed markup raises no error.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace eng {
namespace {

enum class TagKind { Color, Bold, Size };

struct OpenTag {
    TagKind kind;
    std::optional<glm::vec4> color;
    // A factor on the base text size, not a size in itself.
    float sizeScale = 1.0f;
};

struct ParsedTag {
    // Has no default value; ParseTag sets it before it returns a tag.
    TagKind kind;
    bool closing = false;
    std::optional<glm::vec4> color;
    float sizeScale = 1.0f;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of non-ASCII text can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The whole string must be the number: "12" passes, while "12px", " 12" and an empty string give
// nothing.
std::optional<float> ParseFloat(std::string_view s) {
    float value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// The tag between '<' and '>' (exclusive), or none when it is not one we know.
std::optional<ParsedTag> ParseTag(std::string_view body, float baseSize) {
    ParsedTag tag;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        const std::string name = Lower(body.substr(1));
        if (name == "color")
            tag.kind = TagKind::Color;
        else if (name == "b")
            tag.kind = TagKind::Bold;
        else if (name == "size")
            tag.kind = TagKind::Size;
        else
            return std::nullopt;
        return tag;
    }
    // Short form of a colour tag, as in <#ff0000>; it is closed by the ordinary closing color tag.
    if (!body.empty() && body[0] == '#') {
        tag.kind = TagKind::Color;
        tag.color = RichText::ParseColor(body);
        if (!tag.color) return std::nullopt;
        return tag;
    }
    if (Lower(body) == "b") {
        tag.kind = TagKind::Bold;
        return tag;
    }
    const size_t eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string name = Lower(body.substr(0, eq));
    std::string_view value = body.substr(eq + 1);
    // Strips one matching pair of quotes. The length test keeps a single quote character from
    // counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (name == "color") {
        tag.kind = TagKind::Color;
        tag.color = RichText::ParseColor(value);
        if (!tag.color) return std::nullopt;
        return tag;
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        const bool percent = !value.empty() && value.back() == '%';
        const std::optional<float> number = ParseFloat(percent ? value.substr(0, value.size() - 1) : value);
        if (!number || *number <= 0) return std::nullopt;
        // With baseSize 20, "150%" and "30" both give 1.5. An absolute size without a positive
        // base falls back to 1.
        tag.sizeScale = percent ? *number / 100.0f : (baseSize > 0 ? *number / baseSize : 1.0f);
        return tag;
    }
    return std::nullopt;
}

void Append(std::vector<RichText::Run>& runs, std::string_view text, const std::vector<OpenTag>& open) {
    if (text.empty()) return;
    RichText::Run style;
    // Tags are in opening order, so the innermost colour or size wins. Sizes replace each other
    // rather than multiply: 50% inside 200% gives 0.5.
    for (const OpenTag& t : open) {
        switch (t.kind) {
            case TagKind::Color:
                style.color = t.color;
                break;
            case TagKind::Bold:
                style.bold = true;
                break;
            case TagKind::Size:
                style.sizeScale = t.sizeScale;
                break;
        }
    }
    if (!runs.empty()) {
        RichText::Run& last = runs.back();
        // Text in the same style joins the previous run, so an empty bold pair between "a" and "b"
        // still yields the single run "ab".
        if (last.color == style.color && last.bold == style.bold && last.sizeScale == style.sizeScale) {
            last.text += text;
            return;
        }
    }
    style.text = std::string(text);
    runs.push_back(std::move(style));
}

} // namespace

// Accepts # followed by 3, 6 or 8 hex digits, or one of the names below in either case. Alpha is 1
// unless 8 digits give it.
std::optional<glm::vec4> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        for (char c : hex)
            if (HexDigit(c) < 0) return std::nullopt;
        auto byte = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
        if (hex.size() == 3) {
            // Times 17 doubles the digit: f becomes 255 and a becomes 170, the same as ff and aa.
            auto nibble = [&](size_t i) { return HexDigit(hex[i]) * 17 / 255.0f; };
            return glm::vec4(nibble(0), nibble(1), nibble(2), 1.0f);
        }
        return glm::vec4(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f);
    }
    struct Named {
        const char* name;
        glm::vec4 color;
    };
    static const Named kNamed[] = {
        {"red", {1, 0, 0, 1}},    {"green", {0, 1, 0, 1}},     {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}}, {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"white", {1, 1, 1, 1}},  {"black", {0, 0, 0, 1}},     {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    const std::string lower = Lower(value);
    for (const Named& n : kNamed)
        if (lower == n.name) return n.color;
    return std::nullopt;
}

std::vector<RichText::Run> RichText::Parse(std::string_view text, bool markup, float baseSize) {
    std::vector<Run> runs;
    std::vector<OpenTag> open;
    // `start` marks the first character not yet put into a run, and `i` is the scan position. Text
    // between them waits for the next accepted tag or the end.
    size_t start = 0;
    size_t i = 0;
    while (markup && i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i + 1);
        // Without a further '>' no tag can follow, so the rest goes out as text after the loop.
        if (close == std::string_view::npos) break;
        const std::optional<ParsedTag> tag = ParseTag(text.substr(i + 1, close - i - 1), baseSize);
        // A closing tag ends the innermost open tag of its kind, even when others were opened
        // later. In <b><color=red>x</b>y</color> the y is red but not bold.
        std::optional<size_t> closes;
        if (tag && tag->closing)
            for (size_t k = open.size(); k-- > 0;)
                if (open[k].kind == tag->kind) {
                    closes = k;
                    break;
                }
        if (!tag || (tag->closing && !closes)) {
            // Moves on by one character, not past the '>', because a real tag may start in
            // between. In "1 < 2 <b>x</b>" the first '<' is rejected with the body " 2 <b", and
            // the scan then finds <b>.
            ++i;
            continue;
        }
        // Must run before `open` changes, since this text belongs to the style in force ahead of
        // the tag.
        Append(runs, text.substr(start, i - start), open);
        if (tag->closing)
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(*closes));
        else
            open.push_back({tag->kind, tag->color, tag->sizeScale});
        i = close + 1;
        start = i;
    }
    // Tags left open apply up to the end. With markup off, the whole text arrives here as one run;
    // empty text gives no runs.
    Append(runs, text.substr(start), open);
    return runs;
}

// Going through Parse keeps the two in agreement on what counts as a tag. Leaving out baseSize
// does no harm, as it affects the scale of a size tag and not whether the tag is accepted.
std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const Run& run : Parse(text)) out += run.text;
    return out;
}

} // namespace eng
