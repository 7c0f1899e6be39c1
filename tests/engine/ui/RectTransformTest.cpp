/*
 * Checks how anchors, pivot, size delta and anchored position turn into a rect, a local position
 * and screen corners. The tests set fields on a child of a 400 x 200 parent, call SyncTransform to
 * carry them to the transform, and then read the results. The sync also works the other way,
 * taking over a position set directly on the transform. The canvas test runs whole frames instead,
 * because the scale has to follow a changed screen size. Y grows upwards throughout.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"

namespace {

using eng::Rect;
using eng::RectTransform;
using ui_test::UiFixture;

class RectTransformTest : public UiFixture {
protected:
    // A 400 x 200 parent centred on the canvas.
    void SetUp() override {
        UiFixture::SetUp();
        // The base SetUp has to run first, since it creates the canvas that root points to.
        parent = &eng::UiBuilder::CreateRect("Parent", *root, {0, 0}, {400, 200});
    }
    RectTransform& Child() { return eng::UiBuilder::CreateRect("Child", parent->GetTransform()); }
    RectTransform* parent = nullptr;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectAndItsPlace) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect rect;               // in the element's own space
        glm::vec2 localPosition; // the pivot in the parent's space (parent pivot at its centre)
    };
    // Size is the anchor span times the parent size, plus sizeDelta: the inset case gives 400 - 40
    // by 200 - 20, so 360 x 180. The rect starts at minus pivot times size. The local position is
    // the anchor point plus anchoredPosition: the top-left anchor is (-200, 100) from the parent's
    // centre, and adding (20, -10) gives (-180, 90).
    const Case cases[] = {
        {"pinned centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, -5},
         {-50, -25, 100, 50},
         {10, -5}},
        {"pinned top-left, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {80, 40},
         {20, -10},
         {0, -40, 80, 40},
         {-180, 90}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
        {"stretched with inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -20},
         {0, 0},
         {-180, -90, 360, 180},
         {0, 0}},
        {"stretched horizontally at the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 30},
         {0, 10},
         {-200, 0, 400, 30},
         {0, -90}},
        {"pinned right edge, pivot right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {60, 60},
         {-8, 0},
         {-60, -30, 60, 60},
         {192, 0}},
    };
    for (const Case& c : cases) {
        // A new child for each case keeps the position synced for one case from being carried into
        // the next.
        RectTransform& r = Child();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.sizeDelta = c.sizeDelta;
        r.anchoredPosition = c.anchoredPosition;
        r.SyncTransform();
        EXPECT_EQ(r.GetRect(), c.rect) << c.name;
        EXPECT_EQ(glm::vec2(r.GetTransform().GetLocalPosition()), c.localPosition) << c.name;
    }
}

TEST_F(RectTransformTest, OffsetsMoveEdgesWithoutMovingTheOthers) {
    RectTransform& r = Child();
    r.StretchToParent();
    // The offsets are distances from the parent's corners: 340 + 10 and 860 + 20 give the
    // lower-left corner (350, 880), while 740 - 30 and 1060 - 40 give the upper-right (710, 1020).
    r.SetOffsetMin({10, 20});
    r.SetOffsetMax({-30, -40});
    r.SyncTransform();
    glm::vec3 corners[4];
    r.GetWorldCorners(corners);
    // Parent spans x 340..740, y 860..1060 on the screen.
    EXPECT_EQ(glm::vec2(corners[0]), glm::vec2(350, 880));
    EXPECT_EQ(glm::vec2(corners[2]), glm::vec2(710, 1020));
    EXPECT_EQ(r.GetOffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(r.GetOffsetMax(), glm::vec2(-30, -40));
}

TEST_F(RectTransformTest, WorldCornersFollowScaleAndRotation) {
    RectTransform& r = Child();
    r.sizeDelta = {100, 50};
    // Scale turns 100 x 50 into 200 x 100, and the quarter turn then swaps the sides, so the
    // screen bounds are 100 wide and 200 high around the unchanged centre.
    r.GetTransform().SetLocalScale({2, 2, 1});
    r.GetTransform().SetLocalEulerAngles({0, 0, 90});
    r.SyncTransform();
    glm::vec3 corners[4];
    r.GetWorldCorners(corners);
    const eng::Rect box = r.GetScreenBounds();
    EXPECT_NEAR(box.width, 100, 1e-3);
    EXPECT_NEAR(box.height, 200, 1e-3);
    EXPECT_NEAR(box.Center().x, 540, 1e-3);
    EXPECT_NEAR(box.Center().y, 960, 1e-3);
    EXPECT_TRUE(r.ContainsScreenPoint({540 + 40, 960 + 90}));  // inside the turned rect
    EXPECT_FALSE(r.ContainsScreenPoint({540 + 90, 960 + 40})); // inside the unturned one only
}

TEST_F(RectTransformTest, MovesOfTheTransformAreTakenOverAndReparentingKeepsTheAnchoredPlace) {
    RectTransform& r = Child();
    r.anchorMin = r.anchorMax = {0, 0};
    r.anchoredPosition = {30, 40};
    // This first sync places the child at (-200 + 30, -100 + 40) = (-170, -60). The position set
    // next differs from that by (20, 20), which the second sync adds to anchoredPosition.
    r.SyncTransform();
    r.GetTransform().SetLocalPosition({-150, -40, 0}); // moved 20 right, 20 up by other code
    r.SyncTransform();
    EXPECT_EQ(r.anchoredPosition, glm::vec2(50, 60));

    RectTransform& other = eng::UiBuilder::CreateRect("Other", *root, {300, 300}, {200, 200});
    // The anchored place is kept, not the world place: the child now hangs from the lower-left
    // corner of the new parent, at (740, 1160), and ends at (790, 1220).
    r.GetTransform().SetParent(&other.GetTransform());
    r.SyncTransform();
    EXPECT_EQ(r.anchoredPosition, glm::vec2(50, 60));
    EXPECT_EQ(glm::vec2(r.GetTransform().GetPosition()),
              glm::vec2(540 + 300 - 100 + 50, 960 + 300 - 100 + 60));
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreenInReferenceUnits) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // The scale blends the width ratio to 1080 with the height ratio to 1920. Match 0 takes the
    // width alone and match 1 the height alone. At 0.5 it is the geometric mean, so ratios 2 and 1
    // give the square root of 2.
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.0f},
        {540, 960, 0.5f, 0.5f},
        {720, 1920, 0.0f, 720.0f / 1080.0f},
        {720, 1920, 1.0f, 1.0f},
        {2160, 1920, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        eng::Screen::SetSize(c.width, c.height);
        canvas->GetComponent<eng::CanvasScaler>()->matchWidthOrHeight = c.match;
        // The new screen size and match value reach the canvas during a frame, so one must pass
        // before its scale is read.
        Frame();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4) << c.width << "x" << c.height;
        const glm::vec2 size = canvas->GetRectTransform()->GetSize();
        EXPECT_NEAR(size.x * c.scale, c.width, 1e-2);
        EXPECT_NEAR(size.y * c.scale, c.height, 1e-2);
        // A child pinned to the top-right corner stays in the corner of the screen.
        RectTransform& corner = eng::UiBuilder::CreateRect("Corner", *root, {0, 0}, {10, 10});
        // With the pivot in the same corner as the anchors, the 10 x 10 rect extends inwards and
        // its upper-right corner lands exactly on the screen's.
        corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
        Frame();
        glm::vec3 corners[4];
        corner.GetWorldCorners(corners);
        EXPECT_NEAR(corners[2].x, c.width, 1e-2);
        EXPECT_NEAR(corners[2].y, c.height, 1e-2);
    }
}

} // namespace
