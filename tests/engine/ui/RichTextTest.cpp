/*
 * Checks the path from marked-up text to placed lines. RichText::Parse splits a string into styled
 * runs, and TextLayout::Layout turns those runs into lines and positioned segments. The first
 * tests compare the runs, the stripped text and the parsed colours with literals. The layout tests
 * go through LayOut and take their expected widths from FontLibrary::TextWidth, so they hold no
 * fixed glyph sizes but do need the real fonts.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"

namespace {

using eng::RichText;
using TextRun = eng::RichText::Run;

const glm::vec4 kBlue{0, 0, 1, 1};
const glm::vec4 kRed{1, 0, 0, 1};

// A run without a colour tag carries nullopt, which differs from any explicit colour; the last
// value is the size factor, 1 when no size tag applies.
TextRun Plain(std::string text) { return TextRun{std::move(text), std::nullopt, false, 1.0f}; }
TextRun Colored(std::string text, glm::vec4 c) { return TextRun{std::move(text), c, false, 1.0f}; }
TextRun Bold(std::string text) { return TextRun{std::move(text), std::nullopt, true, 1.0f}; }

TEST(RichText, ParsesTheMarkupOfTheGamesTexts) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Styles nest: a closing tag brings back the enclosing style, so "c" after the inner red is
    // blue again. Tag names and hex digits match in either case, quotes around a value are
    // dropped, and a tag left open lasts to the end of the text.
    const Case cases[] = {
        {"<color=#0000FF>BLUE TEAM</color> WIN!", {Colored("BLUE TEAM", kBlue), Plain(" WIN!")}},
        {"<color=#FF0000>RED TEAM</color> WIN!", {Colored("RED TEAM", kRed), Plain(" WIN!")}},
        {"DRAW!", {Plain("DRAW!")}},
        {"a <b>bold</b> word", {Plain("a "), Bold("bold"), Plain(" word")}},
        {"<b><color=red>x</color>y</b>", {TextRun{"x", kRed, true, 1.0f}, Bold("y")}},
        {"<color=#00f>a<color=#F00>b</color>c</color>",
         {Colored("a", kBlue), Colored("b", kRed), Colored("c", kBlue)}},
        {"<#FF0000>short</color>", {Colored("short", kRed)}},
        {"<COLOR=\"#0000ff\">q</COLOR>", {Colored("q", kBlue)}},
        {"<size=50%>half</size>", {TextRun{"half", std::nullopt, false, 0.5f}}},
        {"unclosed <b>tag", {Plain("unclosed "), Bold("tag")}},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.text), c.runs) << c.text;
}

// A rejected tag stays in the text, brackets included, so a player sees it as typed. Bad values
// count as unknown too: five hex digits, a colour name that does not exist, a negative size.
TEST(RichText, TextThatIsNotAKnownTagIsShownAsWritten) {
    const char* cases[] = {"1 < 2 > 0",
                           "<i>not supported</i>",
                           "stray </b> close",
                           "<color=#12345>bad</color>",
                           "<color=nosuch>x</color>",
                           "<size=-3>x</size>",
                           "no end <b"};
    for (const char* text : cases) {
        std::string joined;
        for (const TextRun& r : RichText::Parse(text)) joined += r.text;
        // Joining the runs must give the same text as StripTags, so both have to agree on what
        // counts as a tag. The literals below then pin what that text is.
        EXPECT_EQ(joined, RichText::StripTags(text)) << text;
    }
    EXPECT_EQ(RichText::StripTags("1 < 2 > 0"), "1 < 2 > 0");
    EXPECT_EQ(RichText::StripTags("<i>x</i>"), "<i>x</i>");
    EXPECT_EQ(RichText::StripTags("stray </b> close"), "stray </b> close");
    EXPECT_EQ(RichText::StripTags("<color=#12345>bad</color>"), "<color=#12345>bad</color>");
    EXPECT_EQ(RichText::StripTags("no end <b"), "no end <b");
    // Passing false turns markup off, and even a valid tag comes back as plain text.
    EXPECT_EQ(RichText::Parse("<b>x</b>", false), std::vector<TextRun>{Plain("<b>x</b>")});
}

TEST(RichText, ColoursParseFromHexAndNames) {
    // C8 is 200 and 3D is 61, each divided by 255; six digits leave alpha at 1. Eight digits add
    // alpha, and three digits are each doubled, so 0f0 reads as 00ff00.
    EXPECT_EQ(RichText::ParseColor("#FFC83D"), glm::vec4(1.0f, 200 / 255.0f, 61 / 255.0f, 1.0f));
    EXPECT_EQ(RichText::ParseColor("#ff000080")->a, 128 / 255.0f);
    EXPECT_EQ(RichText::ParseColor("#0f0"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(RichText::ParseColor("White"), glm::vec4(1, 1, 1, 1));
    EXPECT_FALSE(RichText::ParseColor("#GG0000"));
    // Hex digits need the leading hash; without it the string is looked up as a name and fails.
    EXPECT_FALSE(RichText::ParseColor("FF0000"));
}

// ---- measuring and breaking lines, on the real fonts ----

eng::TextLayoutResult LayOut(const std::string& text, float size, bool wrap, float maxWidth) {
    eng::TextLayoutSettings s;
    s.fontSize = size;
    s.wrap = wrap;
    s.maxWidth = maxWidth;
    return eng::TextLayout::Layout(RichText::Parse(text), s);
}

TEST(TextLayout, MeasuresWithTheRealFontAndScalesLinearly) {
    EXPECT_FALSE(eng::FontLibrary::SourceFile(eng::FontFace::Regular).empty())
        << "DejaVu Sans is not installed";
    const float w36 = eng::FontLibrary::TextWidth(eng::FontFace::Regular, 36, "Battle Sandbox");
    const float w72 = eng::FontLibrary::TextWidth(eng::FontFace::Regular, 72, "Battle Sandbox");
    // Loose bounds for 14 characters, from 180 to 504 at size 36, leave room for font differences
    // but catch a width in the wrong unit.
    EXPECT_GT(w36, 36 * 5);
    EXPECT_LT(w36, 36 * 14);
    EXPECT_NEAR(w72, 2 * w36, 0.01f);
    EXPECT_GT(eng::FontLibrary::TextWidth(eng::FontFace::Bold, 36, "WWW"),
              eng::FontLibrary::TextWidth(eng::FontFace::Regular, 36, "WWW"));
    const eng::TextLayoutResult one = LayOut("Battle Sandbox", 36, false, 0);
    EXPECT_NEAR(one.size.x, w36, 0.01f);
    EXPECT_EQ(one.size.y, 36);
}

TEST(TextLayout, WrapsBetweenWordsAndBreaksWordsLongerThanALine) {
    const float word = eng::FontLibrary::TextWidth(eng::FontFace::Regular, 40, "coins");
    const float space = eng::FontLibrary::TextWidth(eng::FontFace::Regular, 40, " ");
    // Room for two words on a line, not three.
    const eng::TextLayoutResult r = LayOut("coins coins coins", 40, true, 2 * word + space + 1);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_NEAR(r.lines[0].width, 2 * word + space, 0.01f);
    EXPECT_NEAR(r.lines[1].width, word, 0.01f);
    EXPECT_EQ(r.segments.back().text, "coins"); // the space that broke the line is dropped
    EXPECT_EQ(r.size.y, 80);

    const eng::TextLayoutResult broken = LayOut("abcdefghijklmnop", 40, true, word);
    // Sixteen letters in the width of a five-letter word cannot fit on two lines, so the word has
    // to be split inside.
    EXPECT_GE(broken.lines.size(), 3u);
    for (const eng::TextLine& line : broken.lines) EXPECT_LE(line.width, word + 0.01f);

    const eng::TextLayoutResult breaks = LayOut("a\n\nb", 40, false, 0);
    // The empty line between the two breaks counts as a line of its own.
    EXPECT_EQ(breaks.lines.size(), 3u);
}

TEST(TextLayout, StyledRunsShareALineAndItsBaseline) {
    const eng::TextLayoutResult r = LayOut("<color=#0000FF>BLUE TEAM</color> WIN!", 60, false, 0);
    ASSERT_EQ(r.segments.size(), 2u);
    EXPECT_EQ(r.segments[0].text, "BLUE TEAM");
    EXPECT_EQ(r.segments[0].color, kBlue);
    EXPECT_FALSE(r.segments[1].color);
    // The space before WIN! belongs to the second run, so that segment starts exactly where the
    // first one ends.
    EXPECT_NEAR(r.segments[1].position.x, r.segments[0].width, 0.01f);
    EXPECT_EQ(r.segments[0].position.y, r.segments[1].position.y);

    const eng::TextLayoutResult mixed = LayOut("big <size=50%>small</size>", 60, false, 0);
    ASSERT_EQ(mixed.segments.size(), 2u);
    EXPECT_EQ(mixed.segments[1].fontSize, 30);
    // The smaller run sits lower in the line box so both share the baseline.
    EXPECT_GT(mixed.segments[1].position.y, mixed.segments[0].position.y);
    // The tallest run sets the line height: 60, not the 30 of the half-size run.
    EXPECT_EQ(mixed.size.y, 60);
}

} // namespace
