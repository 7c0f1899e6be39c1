// The roster in the real window (under X11 or Xvfb), at both phone sizes: the unit bar with
// every type, a locked type's purchase popup without enough coins and with exactly enough,
// the purchase with the mouse, the bar scrolled to its end, and a battle of every type.
//
// Every step checks the game's state and keeps a screenshot, in $BS_E2E_SHOTS or else in
// <temp>/battle-sandbox-e2e, named after the window size. Skipped when no window can open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "battle/UnitController.h"
#include "content/Battlefield.h"
#include "content/GameSession.h"
#include "e2e/WindowScript.h"
#include "engine/app/Application.h"
#include "engine/app/Screenshot.h"
#include "engine/app/WindowTestSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "popups/PopupUnlockUnit.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/PlayScreen.h"
#include "ui/GUIManager.h"
#include "ui/ScrollIndicator.h"
#include "ui/SpawnUnitButton.h"
#include "ui/UILoading.h"
#include "ui/ZelButton.h"

namespace {

using namespace e2e;

// The element's rectangle in screen coordinates, the space in which taps are given. The element
// must carry a RectTransform.
eng::Rect Bounds(const eng::Component& element) {
    return element.GetGameObject().GetComponent<eng::RectTransform>()->GetScreenBounds();
}

// Compares the top popup with the purchase popup's instance. The null test comes first because
// with no popup open both could be null and would compare equal.
bool PurchaseShown() {
    const UIPanel* top = GUIManager::Instance()->GetTopPopup();
    return top && top == PopupUnlockUnit::Instance();
}

// Hands out the config's own list without copying it, so the reference holds only as long as that
// config is not replaced.
const std::vector<UnitConfig>& Types() {
    return ConfigManager::Instance()->gameCfg.unitConfigGroup.unitConfigs;
}

// Plays the roster script for one window size. The anonymous namespace lets it share its name with
// the player of another test in the same program.
class Player : public e2e::WindowScript {
public:
    // Set by the test before the script takes its first screenshot. It goes into each file name,
    // so the second window size does not overwrite the pictures of the first.
    std::string size;

private:
    // Hides the base class's Shot and adds the prefix: "1-bar" at 720x1280 becomes
    // "roster-720x1280-1-bar.png". The string is a local of the coroutine, so the pointer passed
    // on stays valid while the capture is awaited. Await the call in the same expression, since
    // name may refer to a temporary.
    eng::Routine Shot(const std::string& name) {
        const std::string file = "roster-" + size + "-" + name + ".png";
        co_await WindowScript::Shot(file.c_str());
    }
    // Toggles stand in the order of the unit types, so index i here matches Types()[i]. The cast
    // gives null for a toggle that is not a spawn button.
    SpawnUnitButton* Button(size_t i) {
        return dynamic_cast<SpawnUnitButton*>(ArrangeTeamScreen::Instance()->ToggleButtons().at(i).Get());
    }
    eng::ScrollRect* Bar() {
        eng::Transform* view = ArrangeTeamScreen::Instance()->GetTransform().Find("Bar/Buttons/Viewport");
        return view ? view->GetGameObject().GetComponent<eng::ScrollRect>() : nullptr;
    }
    // The middle of the part of the toggle inside the bar's window.
    glm::vec2 VisiblePart(const eng::Component& toggle) {
        // Intersects toggle and viewport horizontally and takes the middle. A toggle from 600 to
        // 800 in a viewport from 20 to 700 gives lo 600, hi 700 and x 650, whereas its own centre
        // would lie right on the viewport's edge. The two must overlap, or the point falls outside
        // the toggle.
        const eng::Rect t = Bounds(toggle), v = Bounds(*Bar());
        const float lo = std::max(t.x, v.x), hi = std::min(t.x + t.width, v.x + v.width);
        return {(lo + hi) / 2, t.Center().y};
    }
    static int Money() { return GameManager::Instance()->data.user.money; }

    eng::Routine Script() override {
        co_await WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames, "the arrange-team screen");
        if (_failed) co_return Quit();
        co_await CloseStartupPopups();
        ArrangeTeamScreen& arrange = *ArrangeTeamScreen::Instance();
        const std::vector<UnitConfig>& types = Types();
        // The script needs a locked type at index 2, a bar too long for the window and two full
        // rows of four, so a shorter roster ends the run here.
        if (types.size() < 8) {
            ADD_FAILURE() << "only " << types.size() << " unit types";
            co_return Quit();
        }
        EXPECT_EQ(arrange.ToggleButtons().size(), types.size() + 1) << "a toggle per type and the eraser";
        // The indicator sits on the same object as the ScrollRect. A missing bar and a missing
        // indicator both end in null and are reported together.
        ScrollIndicator* indicator = Bar() ? Bar()->GetComponent<ScrollIndicator>() : nullptr;
        if (!indicator) {
            ADD_FAILURE() << "the unit bar has no scroll indicator";
            co_return Quit();
        }
        EXPECT_LT(indicator->VisibleShare(), 0.5f) << "eight types do not fit: the bar shows it scrolls";
        // The bar starts at its left end, so only the arrow to the right may show. At the other
        // end the pair is checked the other way round.
        EXPECT_TRUE(indicator->moreRight->IsActiveInHierarchy());
        EXPECT_FALSE(indicator->moreLeft->IsActiveInHierarchy());
        co_await Shot("1-bar");

        // The first locked type, half in view: one coin short, then exactly its price.
        SpawnUnitButton& locked = *Button(2);
        const UnitConfig& type = types[2];
        EXPECT_TRUE(locked.IsLocked());
        // Adds the difference to the present balance, so the result is price - 1 whatever the
        // player started with: at a price of 100 and 30 coins it adds 69 and leaves 99.
        GameManager::Instance()->AddMoney(type.price - 1 - Money());
        co_await Tap(VisiblePart(locked));
        co_await WaitFor(PurchaseShown, 120, "the purchase popup");
        if (_failed) co_return Quit();
        co_await Frames(30);
        PopupUnlockUnit& shortPopup = *PopupUnlockUnit::Instance();
        // The 1 is the single missing coin, matching the balance set above.
        EXPECT_EQ(shortPopup.titleLabel->text, PopupUnlockUnit::Title(type, 1));
        EXPECT_TRUE(shortPopup.okButton->GetGameObject().IsActiveInHierarchy());
        EXPECT_FALSE(shortPopup.buyButton->GetGameObject().IsActiveInHierarchy());
        co_await Shot("2-one-coin-short");
        co_await Tap(*shortPopup.okButton);
        co_await WaitFor([] { return !GUIManager::Instance()->GetTopPopup(); }, 120, "the popup to close");
        // Dismissing the popup must change neither the lock nor the balance. The next step relies
        // on that when it adds just one coin.
        EXPECT_TRUE(locked.IsLocked());
        EXPECT_EQ(Money(), type.price - 1);

        co_await Frames(30);
        // Brings the balance to exactly the price, the boundary at which buying must already be
        // possible.
        GameManager::Instance()->AddMoney(1);
        co_await Tap(VisiblePart(locked));
        co_await WaitFor(PurchaseShown, 120, "the purchase popup");
        if (_failed) co_return Quit();
        co_await Frames(30);
        PopupUnlockUnit& offer = *PopupUnlockUnit::Instance();
        EXPECT_TRUE(offer.buyButton->GetGameObject().IsActiveInHierarchy());
        co_await Shot("3-offer");
        co_await Tap(*offer.buyButton);
        co_await WaitFor([] { return !GUIManager::Instance()->GetTopPopup(); }, 120, "the popup to close");
        EXPECT_FALSE(locked.IsLocked());
        EXPECT_TRUE(locked.IsOn()) << "the bought type is ready to place";
        // The balance equalled the price, so zero shows that the full price was taken, and taken
        // once.
        EXPECT_EQ(Money(), 0);
        EXPECT_TRUE(GameManager::Instance()->unlocks.Has(type.id));

        // Every type unlocked; the bar at its right end.
        for (size_t i = 0; i < types.size(); ++i) {
            // Unlocks the rest without buying. The stored unlocks and the button's own lock state
            // are separate, so both are set for each type.
            GameManager::Instance()->unlocks.Add(types[i].id);
            Button(i)->SetLocked(false, types[i].price);
        }
        Bar()->SetNormalizedPosition({1, 0});
        co_await Frames(20);
        // Compared with a margin, since the scroll position is a float and need not come out as
        // exactly 1.
        EXPECT_GT(indicator->Position(), 0.99f);
        EXPECT_TRUE(indicator->moreLeft->IsActiveInHierarchy());
        EXPECT_FALSE(indicator->moreRight->IsActiveInHierarchy());
        co_await Shot("4-bar-end");

        // One of every type on each side.
        UnitController& controller = *UnitController::Instance();
        // Two rows of four, wide enough apart for the giant.
        const float spacing = 2.6f;
        // Centres the grid on the zone. The columns lie at x = -3.9, -1.3, 1.3 and 3.9, the rows
        // at z = -1.3 and 1.3, so i = 5 gives (-1.3, 1.3). Neighbours are 2.6 apart in both
        // directions.
        for (size_t i = 0; i < types.size(); ++i) {
            const float x = (static_cast<float>(i % 4) - 1.5f) * spacing;
            const float z = (i < 4 ? -0.5f : 0.5f) * spacing;
            for (const glm::vec3 centre : {Battlefield::kBlueZoneCenter, Battlefield::kRedZoneCenter}) {
                glm::vec3 p = centre + glm::vec3(x, 0, z);
                // The height is looked up at the shifted position, because the ground there may
                // differ from the ground at the zone's centre.
                p.y = Battlefield::GroundHeight(p.x, p.z);
                // Spawns through the controller instead of by drags, which puts each type at a
                // known place. The id in the message tells which type was refused.
                EXPECT_TRUE(controller.SpawnUnit(types[i], p)) << types[i].id;
            }
        }
        co_await Frames(20);
        co_await Shot("5-all-types");
        eng::Transform* start = arrange.GetTransform().Find("Start");
        if (!start) {
            ADD_FAILURE() << "no START button";
            co_return Quit();
        }
        co_await Tap(*start->GetGameObject().GetComponent<ZelButton>());
        co_await WaitFor(Interactive<PlayScreen>, 600, "the play screen");
        if (_failed) co_return Quit();
        // Lets the battle run for a while with all types in it. Its end is not awaited: this test
        // is about the roster, not the result.
        co_await Frames(150);
        co_await Shot("6-battle");
        Quit();
    }
};

// The parameter is the window size in pixels, width first.
class RosterTest : public testing::TestWithParam<glm::ivec2> {};

TEST_P(RosterTest, BuysALockedTypeScrollsTheBarAndFightsWithEveryType) {
    { BS_NEED_WINDOW(); }
    ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
    const glm::ivec2 window = GetParam();
    // The size label is made from the same value that opens the window, so file names and window
    // cannot disagree.
    const Outcome outcome = RunGame<Player>(
        [](eng::PreferenceStore& store) { AsReturningPlayer(store); }, {},
        [&](Player& p) { p.size = std::to_string(window.x) + "x" + std::to_string(window.y); }, window);
    EXPECT_TRUE(outcome.finished) << "the script did not reach its end";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, RosterTest,
                         testing::Values(glm::ivec2(720, 1280), glm::ivec2(1080, 1920)),
                         [](const testing::TestParamInfo<glm::ivec2>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes and needs them to be unique, hence "720x1280" with a plain
                             // x.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
