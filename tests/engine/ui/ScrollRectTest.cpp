#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"

namespace {

using eng::UiBuilder;
using ui_test::UiFixture;

// A 600 x 800 list view at the canvas centre with 30 rows of 100 (3000 tall in all).
class ScrollRectTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scroll = &UiBuilder::CreateScrollView("List", *root, {0, 0}, {600, 800});
        for (int i = 0; i < 30; ++i) {
            eng::Button& row = UiBuilder::CreateButton(
                "Row " + std::to_string(i), scroll->content->GetTransform(), "Row " + std::to_string(i),
                {0, 0}, {600, 100}, {0.3f, 0.4f, 0.6f, 1});
            row.onClick.AddListener([this, i] { clicked = i; });
        }
        Frame();
    }
    float ContentY() const { return scroll->content->anchoredPosition.y; }
    // The row under a point, through the real ray caster; -1 for none.
    int RowAt(glm::vec2 p) {
        clicked = -1;
        Tap(p);
        return clicked;
    }

    eng::ScrollRect* scroll = nullptr;
    int clicked = -1;
};

TEST_F(ScrollRectTest, ContentIsSizedByItsRowsAndClippedToTheViewport) {
    EXPECT_EQ(scroll->content->GetSize().y, 3000);
    EXPECT_EQ(RowAt(At({0, 350})), 0);  // the top row
    EXPECT_EQ(RowAt(At({0, -350})), 7); // the last row that shows
    // Row 8 lies just below the viewport: drawn nowhere and not hit.
    EXPECT_EQ(RowAt(At({0, -450})), -1);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithTheFingerAndTapsDoNotScroll) {
    Down(At({0, -300}));
    for (int i = 1; i <= 8; ++i) Move(At({0, -300.0f + 50 * i})); // 400 up
    EXPECT_NEAR(ContentY(), 400, 0.01f);
    Up(At({0, 100}));
    EXPECT_EQ(clicked, -1); // the drag took the press from the row
    scroll->StopMovement();
    const float y = ContentY();
    EXPECT_EQ(RowAt(At({0, 350})), static_cast<int>((y + 50) / 100)); // the row now 50 below the top
    EXPECT_EQ(ContentY(), y);
}

TEST_F(ScrollRectTest, ReleasedContentCoastsThenStops) {
    Drag(At({0, -300}), At({0, 0}), 3);
    const float released = ContentY();
    EXPECT_GT(scroll->velocity.y, 0);
    Frame(5);
    EXPECT_GT(ContentY(), released);
    Frame(600);
    EXPECT_EQ(scroll->velocity.y, 0);
    const float rest = ContentY();
    Frame(10);
    EXPECT_EQ(ContentY(), rest);
}

TEST_F(ScrollRectTest, PulledPastTheTopItStretchesLessThanTheFingerAndSpringsBack) {
    Down(At({0, 0}));
    for (int i = 1; i <= 10; ++i) Move(At({0, -30.0f * i})); // 300 down, past the top
    EXPECT_LT(ContentY(), 0);
    EXPECT_GT(ContentY(), -300);
    Up(At({0, -300}));
    Frame(120);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtTheEnd) {
    scroll->movementType = eng::ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    Drag(At({0, -350}), At({0, 350}), 10);
    Drag(At({0, -350}), At({0, 350}), 10);
    Drag(At({0, -350}), At({0, 350}), 10);
    Drag(At({0, -350}), At({0, 350}), 10);
    EXPECT_NEAR(ContentY(), 3000 - 800, 0.01f);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0, 1e-4);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(ContentY(), 0, 0.01f);
}

} // namespace
