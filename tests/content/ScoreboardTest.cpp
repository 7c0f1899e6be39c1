// The team counter of the battle screens holds the largest count the unit cap allows on one
// line inside its own box, clear of the chips and the "VS", at both of its sizes.
#include <gtest/gtest.h>

#include <string>

#include "content/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace {

// The horizontal extent of a box, in its parent's coordinates.
struct Span {
    float left, right;
};

// Takes the anchored position as the middle of the box: x 100 and width 80 give 60 to 140. Spans
// can be compared only between siblings with the same anchoring. A missing child records a failure
// and gives an empty span at 0.
Span SpanOf(const eng::Transform& parent, const char* name) {
    const eng::Transform* t = parent.Find(name);
    EXPECT_NE(t, nullptr) << name;
    if (!t) return {0, 0};
    const eng::RectTransform* r = t->GetGameObject().GetComponent<eng::RectTransform>();
    const float x = r->anchoredPosition.x, w = r->sizeDelta.x;
    return {x - w / 2, x + w / 2};
}

TEST(ScoreboardTest, ThreeDigitCountsStayOnOneLineInsideTheirBoxes) {
    for (glm::vec2 size : {glm::vec2(480, 110), glm::vec2(520, 120)}) {
        eng::World world;
        eng::GameObject& root = eng::GameObject::Create("Root");
        root.AddComponent<eng::RectTransform>([](eng::RectTransform& r) { r.sizeDelta = {1080, 1920}; });
        ScreenParts::CreateScoreboard(root.GetTransform(), {1, 1}, {-40, -90}, size);
        const eng::Transform& board = *root.GetTransform().Find("Scoreboard");
        for (const char* name : {"Blue Count", "Red Count"}) {
            eng::Label& count = *board.Find(name)->GetGameObject().GetComponent<eng::Label>();
            // Set before the layout is asked for, so that the widest count is the text measured.
            count.text = "100";
            const eng::TextLayoutResult& layout = count.GetTextLayout();
            EXPECT_EQ(layout.lines.size(), 1u) << name << " at " << size.x;
            EXPECT_LE(layout.size.x, count.GetComponent<eng::RectTransform>()->sizeDelta.x) << name;
            // Guards against fitting the text by shrinking it too far: the font must stay at least
            // 49.5 for the height of 110 and 54 for 120.
            EXPECT_GE(count.GetRenderedFontSize(), size.y * 0.45f) << name << ": still big";
        }
        const Span blue = SpanOf(board, "Blue Count"), vs = SpanOf(board, "Versus"),
                   red = SpanOf(board, "Red Count"), blueChip = SpanOf(board, "Blue Chip"),
                   redChip = SpanOf(board, "Red Chip");
        // From left to right, each box must end before the next begins; edges may touch.
        EXPECT_LE(blueChip.right, blue.left);
        EXPECT_LE(blue.right, vs.left);
        EXPECT_LE(vs.right, red.left);
        EXPECT_LE(red.right, redChip.left);
    }
}

} // namespace
