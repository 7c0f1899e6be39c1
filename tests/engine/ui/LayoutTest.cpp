/*
 * Checks where layout groups, size fitters and labels put things, using sizes small enough to work
 * out by hand. Each group test builds a parent rect, adds a layout component and children, then
 * forces a rebuild and compares the children's edges or the parent's size. The rebuild has to come
 * after the last change, since the results are read straight from the rects. The last two tests
 * use a label alone and check its chosen font size and the start of its text.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace {

using eng::LayoutRebuilder;
using eng::RectTransform;
using eng::UiBuilder;
using ui_test::UiFixture;

class LayoutTest : public UiFixture {
protected:
    // The rect's edges in the group's space (x from its left edge, y down from its top edge).
    static glm::vec4 EdgesIn(const RectTransform& group, const RectTransform& child) {
        // Corner 0 is the bottom left, 1 the top left and 2 the top right. The result is left,
        // top, right, bottom, with y turned round because world y points up. The edges are plain
        // differences of world coordinates, so they hold only for groups that are not rotated.
        glm::vec3 corners[4];
        child.GetWorldCorners(corners);
        glm::vec3 g[4];
        group.GetWorldCorners(g);
        return {corners[0].x - g[1].x, g[1].y - corners[1].y, corners[2].x - g[1].x, g[1].y - corners[0].y};
    }
    RectTransform& Group(glm::vec2 size) { return UiBuilder::CreateRect("Group", *root, {0, 0}, size); }
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingSpacingAndAlignment) {
    RectTransform& group = Group({300, 600});
    auto& layout =
        group.GetGameObject().AddComponent<eng::VerticalLayoutGroup>([](eng::VerticalLayoutGroup& g) {
            // The order is left, right, top, bottom, as the expected edges show: the first child
            // starts 30 down, and 10 and 20 are taken off the width.
            g.padding = {10, 20, 30, 40};
            g.spacing = 5;
            g.childAlignment = eng::TextAnchor::UpperCenter;
        });
    RectTransform& a = UiBuilder::CreateRect("A", group.GetTransform(), {0, 0}, {100, 50});
    RectTransform& b = UiBuilder::CreateRect("B", group.GetTransform(), {0, 0}, {200, 70});
    // A is 100 wide, so (270 - 100) / 2 = 85 is left on either side of it; for B it is (270 - 200)
    // / 2 = 35. B starts at 80 + 5 = 85 down, below A and the spacing.
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // Inner width 300 - 10 - 20 = 270; children centred in it.
    EXPECT_EQ(EdgesIn(group, a), glm::vec4(10 + 85, 30, 10 + 185, 80));
    EXPECT_EQ(EdgesIn(group, b), glm::vec4(10 + 35, 85, 10 + 235, 155));
    // Axis 1 is the vertical one. The sum of 195 comes from the content alone and does not depend
    // on the group's own height of 600.
    EXPECT_EQ(LayoutRebuilder::GetPreferredSize(group, 1), 30 + 50 + 5 + 70 + 40);

    // Both children now fill the inner width, from 10 to 280, so centring no longer shows. Heights
    // are not controlled and stay at 70 and 50; reversing puts B first, from 30 to 100, and A
    // after the gap, from 105 to 155.
    layout.childControlWidth = true;
    layout.childForceExpandWidth = true;
    layout.reverseArrangement = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    EXPECT_EQ(EdgesIn(group, b), glm::vec4(10, 30, 280, 100));
    EXPECT_EQ(EdgesIn(group, a), glm::vec4(10, 105, 280, 155));
}

TEST_F(LayoutTest, HorizontalGroupSharesLeftoverSpaceByFlexibleWeight) {
    RectTransform& group = Group({600, 100});
    group.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>([](eng::HorizontalLayoutGroup& g) {
        g.spacing = 10;
        g.childControlWidth = true;
        g.childControlHeight = true;
        g.childForceExpandHeight = true;
    });
    RectTransform& fixed = UiBuilder::CreateRect("Fixed", group.GetTransform());
    fixed.GetGameObject().AddComponent<eng::LayoutElement>(
        [](eng::LayoutElement& e) { e.preferredWidth = 100; });
    RectTransform& one = UiBuilder::CreateRect("One", group.GetTransform());
    one.GetGameObject().AddComponent<eng::LayoutElement>([](eng::LayoutElement& e) { e.flexibleWidth = 1; });
    RectTransform& three = UiBuilder::CreateRect("Three", group.GetTransform());
    three.GetGameObject().AddComponent<eng::LayoutElement>(
        [](eng::LayoutElement& e) { e.flexibleWidth = 3; });
    // This child must drop out of the sums altogether. If it counted, there would be a third gap
    // of 10 and the three others would move.
    RectTransform& ignored = UiBuilder::CreateRect("Ignored", group.GetTransform(), {7, 7}, {10, 10});
    ignored.GetGameObject().AddComponent<eng::LayoutElement>(
        [](eng::LayoutElement& e) { e.ignoreLayout = true; });
    LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // 600 - 100 - 2 * 10 = 480 left over, shared 1 : 3.
    EXPECT_EQ(EdgesIn(group, fixed), glm::vec4(0, 0, 100, 100));
    // One gets 480 / 4 = 120 and Three gets 360. With the gaps this puts One at 110 to 230 and
    // Three at 240 to 600, flush with the right edge.
    EXPECT_EQ(EdgesIn(group, one), glm::vec4(110, 0, 230, 100));
    EXPECT_EQ(EdgesIn(group, three), glm::vec4(240, 0, 600, 100));
    EXPECT_EQ(ignored.anchoredPosition, glm::vec2(7, 7));
}

TEST_F(LayoutTest, ContentSizeFitterGrowsAColumnWithItsRowsInTheSameFrame) {
    // The starting height of 10 is far too small on purpose, so the expected height can only come
    // from the fitter.
    RectTransform& column = Group({400, 10});
    column.GetGameObject().AddComponent<eng::VerticalLayoutGroup>([](eng::VerticalLayoutGroup& g) {
        g.spacing = 4;
        g.padding.top = 6;
    });
    column.GetGameObject().AddComponent<eng::ContentSizeFitter>(
        [](eng::ContentSizeFitter& f) { f.verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize; });
    for (int i = 0; i < 5; ++i) UiBuilder::CreateRect("Row", column.GetTransform(), {0, 0}, {400, 60});
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // Five rows have four gaps between them: 6 + 300 + 16 = 322.
    EXPECT_EQ(column.GetSize().y, 6 + 5 * 60 + 4 * 4);
    // Hiding a row removes its height and one gap, giving 6 + 240 + 12 = 258. No rebuild is forced
    // this time; the frame must pick up the change by itself.
    column.GetTransform().GetChild(4)->GetGameObject().SetActive(false);
    Frame(); // the frame pass lays out every canvas
    EXPECT_EQ(column.GetSize().y, 6 + 4 * 60 + 3 * 4);
}

TEST_F(LayoutTest, LabelsOfferTheirTextSizeToTheGroup) {
    RectTransform& bar = Group({1000, 100});
    bar.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>([](eng::HorizontalLayoutGroup& g) {
        g.childControlWidth = true;
        g.spacing = 20;
    });
    eng::Label& shortLabel = UiBuilder::CreateLabel("Short", bar.GetTransform(), "Go", 40);
    eng::Label& longLabel = UiBuilder::CreateLabel("Long", bar.GetTransform(), "Start the battle", 40);
    LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    // The bar controls the widths and no child asks for a flexible share, so each label gets
    // exactly its preferred width and the rest of the bar stays empty.
    EXPECT_NEAR(shortLabel.GetRectTransform()->GetSize().x, shortLabel.GetPreferredWidth(), 1e-3);
    EXPECT_NEAR(longLabel.GetRectTransform()->GetSize().x, longLabel.GetPreferredWidth(), 1e-3);
    EXPECT_NEAR(EdgesIn(bar, *longLabel.GetRectTransform()).x, shortLabel.GetPreferredWidth() + 20, 1e-3);
}

TEST_F(LayoutTest, AutoSizedLabelTakesTheLargestSizeThatFits) {
    eng::Label& label = UiBuilder::CreateLabel("Title", *root, "BLUE TEAM WIN!", 40, {0, 0}, {300, 200});
    label.autoSize = true;
    // Without wrapping the text stays on one line, so the width of 300 is what limits the size.
    label.wrap = false;
    label.fontSizeMin = 10;
    label.fontSizeMax = 200;
    const float size = label.GetRenderedFontSize();
    EXPECT_LT(size, 200);
    EXPECT_LE(label.GetTextLayout().size.x, 300.01f);
    // Half a unit larger would no longer fit in 300, which shows that the chosen size is close to
    // the largest possible and not merely one that fits.
    EXPECT_GT(eng::FontLibrary::TextWidth(eng::FontFace::Regular, size + 0.5f, "BLUE TEAM WIN!"), 300);

    label.GetRectTransform()->sizeDelta = {3000, 50};
    EXPECT_NEAR(label.GetRenderedFontSize(), 50, 0.15f); // now the height limits it
}

TEST_F(LayoutTest, WrappedLabelPlacesItsBlockByAlignment) {
    eng::Label& label = UiBuilder::CreateLabel("Text", *root, "one two", 50, {0, 0}, {2000, 300});
    struct Case {
        eng::TextAnchor anchor;
        float top; // of the text block, down from the rect's top
    };
    // The short text fits on one line in a width of 2000, so its block is 50 high in a rect of
    // 300. The free 250 goes below it, half on each side, or above it. Measured from the rect's
    // centre with y up, the block's top is at 150, 25 and -100.
    for (const Case& c : {Case{eng::TextAnchor::UpperLeft, 0}, Case{eng::TextAnchor::MiddleCenter, 125},
                          Case{eng::TextAnchor::LowerRight, 250}}) {
        label.alignment = c.anchor;
        EXPECT_EQ(label.TextOrigin().y, 150 - c.top);
    }
}

} // namespace
