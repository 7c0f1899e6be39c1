// One gift, granted on the arrange-team screen of the real game (headless): what it credits,
// what the player sees, and the coin counter following the coins.
#include "rewards/GiftReward.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "rewards/CoinFlight.h"
#include "rewards/GiftOpenFx.h"
#include "screens/ScreenRig.h"
#include "ui/MoneyClaimFx.h"
#include "ui/MoneyTween.h"

namespace {

class GiftRewardTest : public screentest::ScreenRig {
protected:
    MoneyTween& Counter() { return *ArrangeTeamScreen::Instance()->GetComponentInChildren<MoneyTween>(); }
    int& Money() { return GameManager::Instance()->data.user.money; }
};

TEST_F(GiftRewardTest, AGiftCreditsTheConfiguredCoinsAtOnceAndShowsThemArriving) {
    ASSERT_EQ(GiftReward::Value(), 500) << "the shipped giftRewardValue";
    Money() = 40;
    Frame();
    EXPECT_EQ(GiftReward::Grant(), 500);
    EXPECT_EQ(Money(), 540) << "credited before anything flies: closing the game now loses nothing";

    GiftOpenFx* fx = GiftReward::Showing();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->amountText->text, "+500");
    EXPECT_EQ(fx->GetTransform().GetParent(), &gui->layerNotify->GetTransform()) << "over every popup";
    EXPECT_EQ(MoneyClaimFx::CoinsOnTheWay(), 500);

    // The counter waits for the coins, then counts up as they land.
    Frame(20);
    EXPECT_FALSE(fx->Opened() && MoneyClaimFx::CoinsOnTheWay() == 0);
    EXPECT_EQ(Counter().CurrentMoney(), 40);
    int lastShown = 40;
    bool rose = false;
    for (int i = 0; i < 120 && MoneyClaimFx::CoinsOnTheWay() > 0; ++i) {
        Frame();
        EXPECT_GE(Counter().CurrentMoney(), lastShown);
        rose |= Counter().CurrentMoney() > lastShown && Counter().CurrentMoney() < 540;
        lastShown = Counter().CurrentMoney();
    }
    EXPECT_EQ(MoneyClaimFx::CoinsOnTheWay(), 0);
    EXPECT_TRUE(rose) << "the count follows the coins one by one";
    Frame(30);
    EXPECT_EQ(Counter().CurrentMoney(), 540);
    EXPECT_EQ(Money(), 540) << "the landing coins credit nothing more";

    // The opening ends by itself.
    Frame(static_cast<int>(GiftOpenFx::kDuration * 60));
    EXPECT_EQ(GiftReward::Showing(), nullptr);
}

TEST_F(GiftRewardTest, CoinsThatCanNoLongerLandAreNotHeldBackFromTheCounter) {
    Money() = 0;
    GiftReward::Grant();
    Frame(40); // some coins fly, others are still to come
    ASSERT_GT(MoneyClaimFx::CoinsOnTheWay(), 0);
    eng::Transform* shower = gui->layerNotify->GetTransform().Find(CoinFlight::kShowerName);
    ASSERT_NE(shower, nullptr);
    eng::Destroy(shower->GetGameObject());
    Frame(2);
    EXPECT_EQ(MoneyClaimFx::CoinsOnTheWay(), 0);
    // A new counter shows the whole balance.
    Counter().SetEnabled(false);
    Counter().SetEnabled(true);
    EXPECT_EQ(Counter().CurrentMoney(), 500);
    EXPECT_EQ(Money(), 500);
}

TEST_F(GiftRewardTest, WithoutACounterOnScreenTheGiftStillPaysAndNothingIsHeldBack) {
    Money() = 0;
    ArrangeTeamScreen::Instance()->Close();
    Frame(30);
    EXPECT_EQ(GiftReward::Grant(), 500);
    EXPECT_EQ(MoneyClaimFx::CoinsOnTheWay(), 0);
    EXPECT_EQ(Money(), 500);
}

} // namespace
