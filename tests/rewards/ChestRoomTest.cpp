// The chest room and the key strip on the real interface: opening needs three keys, chests
// are opened through the real ray caster, keys run out into the revealed state and come
// back with the get-key button; a key found in the world flies into the strip.
#include "rewards/RewardsRig.h"

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Utils.h"
#include "rewards/ChestItem.h"
#include "rewards/GiftReward.h"
#include "rewards/KeyStatus.h"
#include "rewards/PopupChestRoom.h"
#include "rewards/PopupLeaderboard.h"

namespace rewardstest {
namespace {

// Fixture for driving the room through taps and reading its state back from what is on screen.
// Closed and Revealed describe the two unclaimed states in full, so a chest caught halfway between
// them matches neither.
class ChestRoomTest : public RewardsRig {
protected:
    // Sets the keys to the three the room requires, shows it and waits until it can be tapped.
    // Call it only when the room should open, because the instance is dereferenced.
    PopupChestRoom& OpenRoom() {
        user().KeyCount(3);
        EXPECT_TRUE(PopupChestRoom::Show());
        Run(0.6); // the popup's scale-in
        return *PopupChestRoom::Instance();
    }
    // The container is checked first, because the key objects keep their own active flags when it
    // is hidden and would still be counted.
    int KeysShown(PopupChestRoom& room) {
        if (!room.keyContainer->IsActiveSelf()) return 0;
        int shown = 0;
        for (const auto& key : room.keys) shown += key->IsActiveSelf();
        return shown;
    }
    // Neither picture may be showing: a chest closed again after a reveal must not give away what
    // it holds.
    static bool Closed(const ChestItem& chest) {
        return !chest.Claimed() && chest.chestButton->interactable && chest.canvasGroup->alpha == 1.0f &&
               !chest.coin->GetGameObject().IsActiveSelf() && !chest.giftIcon->GetGameObject().IsActiveSelf();
    }
    // Dimmed, not tappable, and showing the one picture that fits its type, with the other one
    // hidden.
    static bool Revealed(const ChestItem& chest) {
        const bool coin = chest.Type() == ChestItem::RewardType::Coin;
        return !chest.Claimed() && !chest.chestButton->interactable && chest.canvasGroup->alpha == 0.5f &&
               chest.coin->GetGameObject().IsActiveSelf() == coin &&
               chest.giftIcon->GetGameObject().IsActiveSelf() == !coin;
    }
    // Taps the chest and lets its reveal play.
    void Open(ChestItem& chest) {
        Tap(*chest.chestButton);
        // Lets the reveal play out before the caller looks at the chest or taps another.
        Run(0.4);
    }
    // Claimed chests are skipped, so repeated calls walk through the room. Returns null when no
    // unclaimed chest of the wanted kind is left.
    ChestItem* FirstChest(PopupChestRoom& room, bool gift) {
        for (const auto& c : room.chestItems)
            if (!c->Claimed() && (c->Type() == ChestItem::RewardType::Gift) == gift) return c.Get();
        return nullptr;
    }
};

TEST_F(ChestRoomTest, BelowThreeKeysTheRoomStaysShutWithThreeItOpensWithNineClosedChests) {
    // One key short of the three needed; a refused Show must leave neither an instance nor an
    // entry among the open popups.
    user().KeyCount(2);
    EXPECT_FALSE(PopupChestRoom::Show());
    EXPECT_EQ(PopupChestRoom::Instance(), nullptr);
    EXPECT_EQ(gui->GetTopPopup(), nullptr);

    PopupChestRoom& room = OpenRoom();
    EXPECT_EQ(gui->GetTopPopup(), &room);
    ASSERT_EQ(room.chestItems.size(), 9u);
    int gifts = 0;
    std::vector<int> coins;
    for (const auto& chest : room.chestItems) {
        EXPECT_TRUE(Closed(*chest));
        if (chest->Type() == ChestItem::RewardType::Gift)
            ++gifts;
        else
            coins.push_back(chest->Value());
    }
    EXPECT_EQ(gifts, 1);
    // The eight coin chests hold the configured amounts, each once.
    std::vector<int> configured = extra().chestRoomCoinRewardValues;
    std::sort(configured.begin(), configured.end());
    std::sort(coins.begin(), coins.end());
    EXPECT_EQ(coins, configured);
    EXPECT_EQ(KeysShown(room), 3);
    EXPECT_FALSE(room.getKeyButton->GetGameObject().IsActiveSelf());
}

TEST_F(ChestRoomTest, ThreeChestsSpendTheKeysThenTheRestAreRevealedUntilGetKeyClosesThemAgain) {
    PopupChestRoom& room = OpenRoom();
    // Starting from zero makes the balance equal to the sum of what the chests paid.
    user().money = 0;
    ChestItem& coin = *FirstChest(room, false);
    // Read before the chest is opened, so the payment is compared with what was promised.
    const int amount = coin.Value();
    EXPECT_EQ(coin.coinValue->text, Utils::ToFormatString(amount));
    Open(coin);
    EXPECT_TRUE(coin.Claimed());
    EXPECT_TRUE(coin.coin->GetGameObject().IsActiveSelf());
    EXPECT_EQ(user().money, amount) << "a coin chest pays exactly what it shows";
    EXPECT_EQ(KeysShown(room), 2);

    Open(*FirstChest(room, true));
    EXPECT_EQ(KeysShown(room), 1);
    // The coin amount is still in the balance, so the gift must add exactly its own value on top.
    EXPECT_EQ(user().money, amount + GiftReward::Value()) << "the gift chest grants one gift";

    Open(*FirstChest(room, false));
    EXPECT_EQ(user().KeyCount(), 0);
    EXPECT_EQ(KeysShown(room), 0);
    int revealed = 0;
    for (const auto& chest : room.chestItems) revealed += Revealed(*chest);
    // Nine chests less the three that were opened.
    EXPECT_EQ(revealed, 6);
    // The button is looked for only after a further half second, not at the moment the last key is
    // spent.
    Run(0.5);
    ASSERT_TRUE(room.getKeyButton->GetGameObject().IsActiveSelf());

    // A revealed chest does not open.
    ChestItem& dimmed = *FirstChest(room, false);
    Tap(*dimmed.chestButton);
    EXPECT_FALSE(dimmed.Claimed());

    Tap(*room.getKeyButton);
    EXPECT_EQ(user().KeyCount(), 3);
    EXPECT_EQ(KeysShown(room), 3);
    EXPECT_FALSE(room.getKeyButton->GetGameObject().IsActiveSelf()) << "hidden at once";
    for (const auto& chest : room.chestItems) {
        // The three opened chests stay claimed when the keys come back; only the other six close
        // again.
        if (!chest->Claimed()) {
            EXPECT_TRUE(Closed(*chest));
        }
    }
}

TEST_F(ChestRoomTest, AfterTheNinthChestTheGetKeyButtonStaysHiddenAndAReopenedRoomIsFresh) {
    PopupChestRoom& room = OpenRoom();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3; ++i) {
            // Coin chests are taken first, so the eight of them last until the ninth pick, which
            // falls to the gift.
            ChestItem* next = FirstChest(room, false);
            if (!next) next = FirstChest(room, true);
            ASSERT_NE(next, nullptr);
            Open(*next);
        }
        Run(0.5);
        // Three rounds of three keys empty the room with two refills in between. After the third
        // round there is nothing left to open, so the button must not come back.
        if (round < 2) {
            ASSERT_TRUE(room.getKeyButton->GetGameObject().IsActiveSelf());
            Tap(*room.getKeyButton);
        }
    }
    for (const auto& chest : room.chestItems) EXPECT_TRUE(chest->Claimed());
    EXPECT_FALSE(room.keyContainer->IsActiveSelf());
    EXPECT_FALSE(room.getKeyButton->GetGameObject().IsActiveSelf());

    // Closes a room in which every chest is claimed, the state that would be most visible if it
    // carried over to the next opening.
    room.Close();
    Run(0.6);
    PopupChestRoom& again = OpenRoom();
    for (const auto& chest : again.chestItems) EXPECT_TRUE(Closed(*chest)) << "no picture left from before";
    EXPECT_EQ(KeysShown(again), 3);
}

TEST_F(ChestRoomTest, AKeyFoundInTheWorldFliesIntoTheStripAndAFourthKeepsThree) {
    eng::GameObject& cameraObject = eng::GameObject::Create("Main Camera");
    // The tag marks this as the main camera, which is needed to place the world point on the
    // screen.
    cameraObject.SetTag(eng::Camera::mainCameraTag);
    eng::Camera& camera = cameraObject.AddComponent<eng::Camera>();
    // Above and behind the origin and looking at it, so the point used below lies in front of the
    // camera.
    cameraObject.GetTransform().SetPosition({0, 10, -20});
    cameraObject.GetTransform().LookAt({0, 0, 0});
    user().KeyCount(1);
    PopupLeaderboard::Show(0);
    Frame();
    KeyStatus& strip = *PopupLeaderboard::Instance()->GetComponentInChildren<KeyStatus>();
    EXPECT_EQ(strip.canvasGroup->alpha, 0.0f) << "hidden until a key arrives";

    const glm::vec3 found{4, 0, 2};
    managers.hub->OnCollectKey.Dispatch(found);
    // The key is counted at the dispatch itself, before any frame of the flight has run.
    EXPECT_EQ(user().KeyCount(), 2);
    EXPECT_TRUE(strip.keys[0]->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(strip.keys[1]->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(strip.keys[2]->GetGameObject().IsActiveSelf());
    // The new key starts on the found point's place on screen.
    Frame();
    const glm::vec2 start = CentreOf(*strip.keys[1]);
    const glm::vec2 expected(camera.WorldToScreenPoint(found));
    // The vertical tolerance is wider because the key has already moved for one frame when its
    // place is read.
    EXPECT_NEAR(start.x, expected.x, 40);
    EXPECT_NEAR(start.y, expected.y, 140) << "it has begun to rise";
    Run(0.6);
    EXPECT_NEAR(strip.canvasGroup->alpha, 1.0f, 1e-3);
    Run(1.0);
    // A zero anchored position is the key's resting place in its slot, reached by 1.6 s after the
    // first frame.
    EXPECT_EQ(strip.keys[1]->anchoredPosition, glm::vec2(0.0f)) << "landed in its slot";
    Run(1.6);
    EXPECT_EQ(strip.canvasGroup->alpha, 0.0f) << "faded out a second after landing";

    // With the strip already full, another key must leave the count at three.
    user().KeyCount(3);
    managers.hub->OnCollectKey.Dispatch(found);
    EXPECT_EQ(user().KeyCount(), 3);
    EXPECT_TRUE(strip.keys[2]->GetGameObject().IsActiveSelf());
}

} // namespace
} // namespace rewardstest
