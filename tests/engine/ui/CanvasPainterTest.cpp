/*
 * Checks what the canvas painter emits for a small interface scene by reading back its statistics:
 * counts of layers, graphics and vertices, and the box around what was drawn. Tests build elements
 * under the fixture's root canvas and then call Paint, which brings the layout up to date before
 * it paints; no frame is run and no pixel is compared. Expected boxes are given from the canvas
 * centre with y pointing up, and ExpectBounds shifts them to screen coordinates. One painter
 * serves a whole test, so a test that measures several shapes in turn hides or destroys each one
 * before the next.
 */
#include "engine/ui/CanvasPainter.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"

namespace {

using eng::Image;
using eng::Rect;
using eng::UiBuilder;
using ui_test::UiFixture;

class CanvasPainterTest : public UiFixture {
protected:
    // Elements are created and changed without running a frame, so the layout is updated here
    // first; painting straight away could use rects that are not yet computed. The result is a
    // reference, so a caller that needs the numbers after another Paint has to copy them.
    const eng::CanvasPainter::Stats& Paint() {
        eng::CanvasUpdateSystem::UpdateLayout();
        return painter.Paint();
    }
    // Bounds compared to a box given from the canvas centre, within the anti-aliasing fringe.
    static void ExpectBounds(const Rect& drawn, glm::vec2 lo, glm::vec2 hi) {
        const float fringe = 2.0f; // anti-aliased edges reach a little past the shape
        // The fixture's screen is 1080 x 1920, which puts its centre at (540, 960). A box from -50
        // to 250 across is therefore expected at 490 to 790 on the screen.
        EXPECT_NEAR(drawn.x, 540 + lo.x, fringe);
        EXPECT_NEAR(drawn.y, 960 + lo.y, fringe);
        EXPECT_NEAR(drawn.x + drawn.width, 540 + hi.x, fringe);
        EXPECT_NEAR(drawn.y + drawn.height, 960 + hi.y, fringe);
    }
    // A circle of radius 100 at the canvas centre, so expected boxes never go beyond +-100. What
    // an origin number means depends on the fill method: 0 is the bottom for Radial360 but the
    // left edge for Horizontal.
    Image& Circle(float fill, Image::FillMethod method, int origin, bool clockwise = true) {
        Image& image = UiBuilder::CreateImage("Dial", *root, {0, 0}, {200, 200}, {1, 1, 1, 1},
                                              eng::Sprite::CircleShape());
        image.type = Image::Type::Filled;
        image.fillAmount = fill;
        image.fillMethod = method;
        image.fillOrigin = origin;
        image.fillClockwise = clockwise;
        return image;
    }
    eng::CanvasPainter painter;
};

TEST_F(CanvasPainterTest, ShapesLandWhereTheirRectsAreOnTheScreen) {
    // Centre 100 with half width 150 gives x from -50 to 250, and centre -50 with half height 100
    // gives y from -150 to 50. Rounded corners do not shrink this box, because the straight parts
    // of the edges still reach it.
    UiBuilder::CreateImage("Panel", *root, {100, -50}, {300, 200}, {0.1f, 0.2f, 0.3f, 1},
                           eng::Sprite::Rounded(24));
    const auto& stats = Paint();
    EXPECT_EQ(stats.layers, 1);
    EXPECT_EQ(stats.graphics, 1);
    ExpectBounds(stats.drawnBounds, {-50, -150}, {250, 50});
}

// An unfilled outlined shape (a padlock's shackle) is drawn as its ring alone: the full
// rect, fewer vertices than the filled one, nothing when the image is transparent.
TEST_F(CanvasPainterTest, UnfilledShapesDrawOnlyTheirOutline) {
    auto ring = [&](bool fill, float alpha) {
        eng::Sprite sprite = eng::Sprite::Rounded(40);
        sprite.fill = fill;
        sprite.outlineWidth = 12;
        sprite.outlineColor = {1, 0.8f, 0.2f, 1};
        Image& image = UiBuilder::CreateImage("Ring", *root, {0, 0}, {120, 160}, {1, 1, 1, alpha}, sprite);
        // Copied by value, since the filled and the hollow result are compared after both have
        // been painted.
        const eng::CanvasPainter::Stats stats = Paint();
        // Hidden again so that the next call measures its own ring alone.
        image.GetGameObject().SetActive(false);
        return stats;
    };
    const auto filled = ring(true, 1), hollow = ring(false, 1);
    EXPECT_EQ(hollow.graphics, 1);
    ExpectBounds(hollow.drawnBounds, {-60, -80}, {60, 80});
    EXPECT_GT(hollow.vertices, 0);
    EXPECT_LT(hollow.vertices, filled.vertices);
    // The outline colour is opaque here, so an empty result shows that the image's own alpha
    // governs the outline too.
    EXPECT_EQ(ring(false, 0).vertices, 0);
}

TEST_F(CanvasPainterTest, FillsCutTheShapeFromTheirOrigin) {
    struct Case {
        const char* name;
        float fill;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        glm::vec2 lo, hi;
    };
    // A quarter turn clockwise from the top covers the upper right quadrant, counter-clockwise the
    // upper left. Three quarters leave one quadrant out, yet the box stays full because the
    // remaining arc still touches all four extremes. A horizontal fill of 0.3 covers 60 of the 200
    // units, so it ends at -100 + 60 = -40. Half of the radial 90 is 45 degrees, and that diagonal
    // meets the circle at 100 * sin(45) = 70.71.
    const Case cases[] = {
        {"radial 360 from the top, a quarter clockwise",
         0.25f,
         Image::FillMethod::Radial360,
         2,
         true,
         {0, 0},
         {100, 100}},
        {"radial 360 from the top, a quarter counter-clockwise",
         0.25f,
         Image::FillMethod::Radial360,
         2,
         false,
         {-100, 0},
         {0, 100}},
        {"radial 360 from the bottom, half clockwise",
         0.5f,
         Image::FillMethod::Radial360,
         0,
         true,
         {-100, -100},
         {0, 100}},
        {"radial 360 three quarters", 0.75f, Image::FillMethod::Radial360, 2, true, {-100, -100}, {100, 100}},
        // The circle is cut at x = -40 / 40, where it is 2 * sqrt(100^2 - 40^2) tall.
        {"horizontal from the left",
         0.3f,
         Image::FillMethod::Horizontal,
         0,
         true,
         {-100, -91.65f},
         {-40, 91.65f}},
        {"horizontal from the right",
         0.3f,
         Image::FillMethod::Horizontal,
         1,
         true,
         {40, -91.65f},
         {100, 91.65f}},
        {"vertical from the bottom", 0.5f, Image::FillMethod::Vertical, 0, true, {-100, -100}, {100, 0}},
        // Between straight up and the diagonal through the centre, seen from the corner.
        {"radial 90 about the bottom-left corner, half",
         0.5f,
         Image::FillMethod::Radial90,
         0,
         true,
         {-100, -70.71f},
         {70.71f, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image& image = Circle(c.fill, c.method, c.origin, c.clockwise);
        const auto& stats = Paint();
        // Bounds say nothing when no vertices were emitted, so the test stops here in that case.
        ASSERT_GT(stats.vertices, 0);
        ExpectBounds(stats.drawnBounds, c.lo, c.hi);
        // Removed at once, not at the end of a frame, because no frame runs here and a leftover
        // dial would widen the bounds of the next case.
        eng::World::Current().DestroyImmediate(image.GetGameObject());
    }
    // The earlier dials are gone by now, so the zero count belongs to this empty fill alone.
    Circle(0, Image::FillMethod::Radial360, 0);
    EXPECT_EQ(Paint().vertices, 0);
}

TEST_F(CanvasPainterTest, TurnedAndScaledElementsAreDrawnTurned) {
    // The turn makes the 200 x 40 bar 40 wide and 200 tall, and the scale of 1.5 makes that 60 x
    // 300, hence half sizes of 30 and 150.
    Image& bar = UiBuilder::CreateImage("Bar", *root, {0, 0}, {200, 40}, {1, 1, 1, 1});
    bar.GetTransform().SetLocalEulerAngles({0, 0, 90});
    bar.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    ExpectBounds(Paint().drawnBounds, {-30, -150}, {30, 150});
}

TEST_F(CanvasPainterTest, MasksAndTransparentGroupsDrawNothingOutsideOrInvisible) {
    eng::ScrollRect& list = UiBuilder::CreateScrollView("List", *root, {0, 0}, {400, 300});
    for (int i = 0; i < 30; ++i)
        UiBuilder::CreateImage("Row", list.content->GetTransform(), {0, 0}, {400, 100}, {1, 1, 1, 1});
    EXPECT_EQ(Paint().graphics, 4); // the three rows in the viewport and the one half in it, not all 30

    // The group sits on the list's own object, above the rows in the hierarchy, so its alpha
    // applies to them as well. Fully transparent elements are left out of the count altogether.
    list.GetGameObject().AddComponent<eng::CanvasGroup>([](eng::CanvasGroup& g) { g.alpha = 0; });
    EXPECT_EQ(Paint().graphics, 0);
}

TEST_F(CanvasPainterTest, TextIsDrawnInsideItsAlignedBox) {
    eng::Label& label = UiBuilder::CreateLabel("Title", *root, "<color=#0000FF>BLUE</color> WIN!", 80, {0, 0},
                                               {800, 300}, eng::FontFace::Title);
    label.alignment = eng::TextAnchor::UpperLeft;
    const auto& stats = Paint();
    ASSERT_GT(stats.vertices, 0);
    const Rect& drawn = stats.drawnBounds;
    // The 800 x 300 box has its left edge at 540 - 400 = 140 and its top at 960 + 150 = 1110.
    // Upper left alignment starts the text there, so the right end is limited by the measured text
    // width, not by the box, and the bottom by one line of 80, at 1030. The extra units allow for
    // soft glyph edges.
    EXPECT_GE(drawn.x, 540 - 400 - 1);
    EXPECT_LE(drawn.x + drawn.width, 540 - 400 + label.GetTextLayout().size.x + 2);
    EXPECT_LE(drawn.y + drawn.height, 960 + 150 + 1); // glyphs hang from the top edge
    EXPECT_GE(drawn.y, 960 + 150 - 80 - 1);
}

} // namespace
