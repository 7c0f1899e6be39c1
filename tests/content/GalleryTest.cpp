/*
 * Drives the gallery headless as a player would, with injected touches and fixed frames of a
 * sixtieth of a second, and reads the result from the object tree and the popup singletons. The
 * fixture builds the gallery in a fresh world and keeps its canvas as the root for every path
 * lookup. Popups take time to open and close, so the tests step frames between an action and its
 * check. The later tests reach popups by tapping MORE or by name through GalleryPopups, which
 * share one running order.
 */
#include "content/Gallery.h"
#include "content/GalleryPopups.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "rewards/PopupChestRoom.h"
#include "rewards/PopupLeaderboard.h"
#include "rewards/PopupLuckyWheel.h"
#include "rewards/PopupOnlineReward.h"
#include "ui/GUIManager.h"

namespace {

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::SetSize(eng::Screen::headlessWidth, eng::Screen::headlessHeight);
        Gallery::Build();
        // Sixty frames make one simulated second. The bar's slide has to be over by then, as the
        // first test reads its resting place without stepping further.
        Frames(60);
        // The gallery's own canvas (the popups' interface has canvases of its own).
        std::vector<eng::Canvas*> canvases;
        world.FindObjectsOfType(canvases);
        for (eng::Canvas* canvas : canvases)
            if (canvas->GetGameObject().GetName() == "Gallery Canvas") root = &canvas->GetTransform();
        // A fatal failure in SetUp makes gtest skip the test body, so Rect can follow root without
        // a null check.
        ASSERT_NE(root, nullptr) << "the gallery has a canvas";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
    }
    // The rect of the object at `path` under the canvas; null (and a failure) when there is none.
    eng::RectTransform* Rect(const char* path) {
        eng::Transform* t = root->Find(path);
        eng::RectTransform* rect = t ? t->GetGameObject().GetComponent<eng::RectTransform>() : nullptr;
        if (!rect) ADD_FAILURE() << "no rect at " << path;
        return rect;
    }

    // Each test gets its own fixture and so its own world; root points into that world and is
    // valid only as long as it.
    eng::World world;
    eng::Transform* root = nullptr;
};

TEST_F(GalleryTest, ShowsEveryWidgetAndTheBarSlidesIntoPlace) {
    const eng::RectTransform* content = Rect("LEADERBOARD/List/Viewport/Content");
    const eng::RectTransform* bar = Rect("Bottom Bar");
    // Rect only records a failure and returns null, so callers must stop here before they use the
    // pointers.
    ASSERT_TRUE(content && bar);
    EXPECT_EQ(content->GetTransform().ChildCount(), 30);
    EXPECT_NEAR(bar->anchoredPosition.y, 64, 1e-3);
    // Everything the gallery shows lies on the screen.
    for (const char* path :
         {"BUTTONS", "RICH TEXT", "SLIDERS", "RADIAL FILLS", "LEADERBOARD", "Bottom Bar", "Coins"}) {
        const eng::RectTransform* rect = Rect(path);
        ASSERT_NE(rect, nullptr);
        const eng::Rect box = rect->GetScreenBounds();
        EXPECT_GE(box.x, 0) << path;
        EXPECT_GE(box.y, 0) << path;
        EXPECT_LE(box.x + box.width, eng::Screen::Width()) << path;
        EXPECT_LE(box.y + box.height, eng::Screen::Height()) << path;
    }
}

TEST_F(GalleryTest, TappingStartCountsThePresses) {
    const eng::RectTransform* startRect = Rect("BUTTONS/Row/START");
    const eng::RectTransform* buttons = Rect("BUTTONS");
    ASSERT_TRUE(startRect && buttons);
    const glm::vec2 start = startRect->GetScreenBounds().Center();
    for (int i = 0; i < 2; ++i) {
        // Press and release go into separate frames, so the input is seen held for one frame
        // before it is let go.
        eng::Input::InjectTouchDown(0, start);
        Frames(1);
        eng::Input::InjectTouchUp(0, start);
        Frames(1);
    }
    std::vector<eng::Label*> labels;
    buttons->GetGameObject().GetComponentsInChildren(labels);
    const bool counted = std::any_of(labels.begin(), labels.end(), [](const eng::Label* l) {
        // The count stands between rich text tags, so the search includes their brackets: ">2<"
        // matches exactly 2, never 12 or 20.
        return l->text.find("START pressed") != std::string::npos && l->text.find(">2<") != std::string::npos;
    });
    EXPECT_TRUE(counted);
}

TEST_F(GalleryTest, MoreOpensTheGamesPopupsOneAfterAnother) {
    const eng::RectTransform* more = Rect("BUTTONS/Row/MORE");
    ASSERT_NE(more, nullptr);
    auto tapMore = [&] {
        const glm::vec2 p = more->GetScreenBounds().Center();
        eng::Input::InjectTouchDown(0, p);
        Frames(1);
        eng::Input::InjectTouchUp(0, p);
        Frames(40);
    };
    tapMore();
    ASSERT_NE(PopupLeaderboard::Instance(), nullptr);
    // The popup's shade covers the gallery; its way out leads back to MORE.
    PopupLeaderboard::Instance()->Close();
    // Half a second for the popup to go away, since the next tap lands on the same spot of the
    // screen.
    Frames(30);
    tapMore();
    EXPECT_EQ(PopupLeaderboard::Instance(), nullptr);
    EXPECT_NE(PopupChestRoom::Instance(), nullptr);
}

TEST_F(GalleryTest, APopupOpensByItsNameAndMoreGoesOnAfterIt) {
    // An unknown name is refused with false, and the frames that follow show that nothing opens
    // late either.
    EXPECT_FALSE(GalleryPopups::Show("PopupNoSuchThing"));
    Frames(5);
    EXPECT_EQ(GUIManager::Instance()->GetTopPopup(), nullptr);
    EXPECT_NE(GalleryPopups::Names().find("PopupLuckyWheel"), std::string::npos);

    ASSERT_TRUE(GalleryPopups::Show("PopupLuckyWheel"));
    Frames(40);
    ASSERT_NE(PopupLuckyWheel::Instance(), nullptr);
    EXPECT_EQ(GUIManager::Instance()->GetTopPopup(), PopupLuckyWheel::Instance());
    GalleryPopups::ShowNext();
    Frames(40);
    EXPECT_EQ(PopupLuckyWheel::Instance(), nullptr) << "MORE closes the shown popup";
    EXPECT_NE(PopupOnlineReward::Instance(), nullptr) << "and opens the next of the table";
}

} // namespace
