// The coin counter's count-up and the coin shower's shares, on the game manager's balance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfaceRig.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiBuilder.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Utils.h"
#include "ui/MoneyClaimFx.h"
#include "ui/MoneyTween.h"

namespace {

using uitest::InterfaceRig;

// Each test starts on MainScreen with a balance of 1000, a coin counter and a coin shower. Balance
// changes go through the game manager, which announces them on the event hub, where the fixture's
// listener turns each announcement into an entry in credits. Tests then advance frames and compare
// the number shown, the credits and the coins still in flight with the balance.
class MoneyWidgetsTest : public InterfaceRig {
protected:
    MoneyWidgetsTest() {
        gm->data.user.money = 1000;
        screen = DemoPanel::Show(UiPanelType::MainScreen);
        counter = &PanelTemplates::CreateMoneyCounter("Coins", screen->GetTransform(), {-300, 800});
        shower = &PanelTemplates::CreateCoinShower("Shower", screen->GetTransform(),
                                                   Child(*screen, "Coins/Icon"), {0, -200}, {400, 300});
        // The flag is ignored, so an announcement that leaves the balance alone still adds an
        // entry of 0. That is how the zero shares of a small reward become visible.
        managers.hub->OnMoneyChange.AddListener(this, 1, [this](bool) {
            credits.push_back(gm->data.user.money - _balance);
            _balance = gm->data.user.money;
        });
        Frame();
    }
    int Shown() const { return counter->CurrentMoney(); }
    int FlyingCoins() const { return shower->GetTransform().ChildCount() - 3; } // spawn point and corners

    UIPanel* screen = nullptr;
    MoneyTween* counter = nullptr;
    MoneyClaimFx* shower = nullptr;
    std::vector<int> credits;

private:
    // Must equal the money set in the constructor, or the first credit would be off by the
    // difference.
    int _balance = 1000;
};

TEST_F(MoneyWidgetsTest, TheCounterShowsTheBalanceAndCountsUpToEachGain) {
    EXPECT_EQ(counter->moneyText->text, "1,000");
    gm->AddMoney(500);
    Run(0.1);
    EXPECT_GT(Shown(), 1000);
    EXPECT_LT(Shown(), 1500);
    Run(0.15);
    EXPECT_EQ(counter->moneyText->text, "1,500");
}

TEST_F(MoneyWidgetsTest, ARefusedPurchaseStopsTheCountWhereItIs) {
    gm->AddMoney(1000);
    Run(0.1);
    // The balance is 2000 here, so the price of 1,000,000 is refused, and the count from 1000 to
    // 2000 halts partway.
    EXPECT_FALSE(gm->SpendMoney(1000000));
    const int reached = Shown();
    EXPECT_GT(reached, 1000);
    EXPECT_LT(reached, 2000);
    Run(0.5);
    EXPECT_EQ(Shown(), reached);
    EXPECT_EQ(counter->moneyText->text, Utils::ToFormatString(reached));
    gm->AddMoney(0); // the next success counts on from there
    Run(0.25);
    EXPECT_EQ(Shown(), 2000);
}

TEST_F(MoneyWidgetsTest, ASecondGainCountsOnFromTheValueReached) {
    gm->AddMoney(600);
    Run(0.1);
    const int reached = Shown();
    gm->AddMoney(600);
    Frame();
    EXPECT_GE(Shown(), reached) << "no jump back";
    // One frame may add only a little. The new target is 1000 + 600 + 600 = 2200, so a jump
    // straight to it would break this bound.
    EXPECT_LT(Shown(), reached + 300);
    Run(0.25);
    EXPECT_EQ(Shown(), 2200);
}

TEST_F(MoneyWidgetsTest, ADisabledCounterStopsListening) {
    counter->SetEnabled(false);
    gm->AddMoney(300);
    Run(0.3);
    EXPECT_EQ(Shown(), 1000);
    counter->SetEnabled(true);
    // No frame runs after enabling, so the balance has to appear at once and not by counting up.
    EXPECT_EQ(Shown(), 1300) << "shows the balance when enabled again";
}

TEST_F(MoneyWidgetsTest, AShowerSplitsTheRewardAndCreditsEachCoinOnArrival) {
    struct Case {
        int value, loops;
        std::vector<int> shares;
    };
    // Each coin carries value / loops rounded down and the last one takes the rest: 10 in 3 gives
    // 3, 3 and 10 - 6 = 4, while 2 in 3 gives 0, 0 and 2.
    for (const Case& c : {Case{10, 3, {3, 3, 4}}, Case{2, 3, {0, 0, 2}}}) {
        credits.clear();
        shower->ClaimMoney(c.value, nullptr, c.loops, 0.1f);
        Run(0.8); // 0.5 s scatter, 0.1 s pause, 0.3 s flight
        EXPECT_TRUE(credits.empty()) << "nothing is credited before the first coin arrives";
        EXPECT_EQ(FlyingCoins(), c.loops);
        Run(0.5);
        EXPECT_EQ(credits, c.shares) << c.value << " in " << c.loops;
        Run(0.2);
        EXPECT_EQ(FlyingCoins(), 0) << "arrived coins are gone";
    }
}

TEST_F(MoneyWidgetsTest, CoinsStartAtTheGivenPointAndACoinLostOnTheWayCreditsNothing) {
    eng::Transform& from =
        eng::UiBuilder::CreateRect("Chest", screen->GetTransform(), {250, 100}).GetTransform();
    Frame();
    shower->ClaimMoney(10, &from, 2, 0.0f);
    // Children 0 to 2 are the spawn point and the corners, so index 3 is the first coin. Its
    // position is read before a frame can move it.
    eng::Transform& first = *shower->GetTransform().GetChild(3);
    EXPECT_EQ(glm::vec2(first.GetPosition()), glm::vec2(from.GetPosition()));
    Frame(2);
    ASSERT_EQ(FlyingCoins(), 2);
    eng::Destroy(first.GetGameObject());
    Run(1.5);
    // The two coins carry 5 each. The share of the destroyed one is neither credited nor passed to
    // the other.
    EXPECT_EQ(credits, (std::vector<int>{5})) << "only the coin that arrived";
}

} // namespace
