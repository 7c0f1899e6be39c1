// The lucky wheel on the real interface, headless: where it stops is what it pays, the gift
// rate's ends, the counter's wrap and milestones, the free spin's timer and the taps that
// must not start a second spin.
#include <algorithm>
#include <chrono>
#include <set>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/Slider.h"
#include "foundation/Utils.h"
#include "game/ConfigManager.h"
#include "rewards/GiftReward.h"
#include "rewards/LuckyWheelProgress.h"
#include "rewards/LuckyWheelProgressReward.h"
#include "rewards/RewardPopupsRig.h"
#include "rewards/WheelItem.h"

namespace {

using rewardtest::RewardPopupsRig;

class LuckyWheelTest : public RewardPopupsRig {
protected:
    PopupLuckyWheel& Open() {
        PopupLuckyWheel::Show();
        Frame(40); // the popup's scale-in
        EXPECT_NE(PopupLuckyWheel::Instance(), nullptr);
        return *PopupLuckyWheel::Instance();
    }
    ZelButton& FreeSpinButton() { return Child(*PopupLuckyWheel::Instance(), "Window/FreeSpin"); }
    ZelButton& BonusSpinButton() { return Child(*PopupLuckyWheel::Instance(), "Window/BonusSpin"); }
    // Until the wheel is at rest again (a spin takes 5 s).
    void LetItStop() {
        for (int i = 0; i < 60 * 7 && PopupLuckyWheel::Instance()->IsSpinning(); ++i) Frame();
        EXPECT_FALSE(PopupLuckyWheel::Instance()->IsSpinning());
        Frame(60); // the bar's animation and a milestone's pulse
    }
    // What the slot under the pointer pays, in coins.
    static int WorthUnderThePointer(const PopupLuckyWheel& wheel) {
        const WheelItem& item = *wheel.wheelItems.at(wheel.SlotUnderPointer());
        return item.type == RewardType::Gift ? GiftReward::Value() : item.Value();
    }
    int Counter() { return User().luckyWheelProgress; }
};

TEST_F(LuckyWheelTest, TheSlotUnderThePointerIsTheSlotThatPaysAtBothEndsOfTheGiftRate) {
    for (const float rate : {0.0f, 100.0f}) {
        SCOPED_TRACE(rate);
        PopupLuckyWheel& wheel = Open();
        wheel.giftRate = rate;
        for (int spin = 0; spin < 6; ++spin) {
            const int before = User().money;
            Tap(BonusSpinButton());
            EXPECT_TRUE(wheel.IsSpinning());
            LetItStop();
            const bool gift = wheel.SlotUnderPointer() == wheel.GiftRewardIndex();
            EXPECT_EQ(gift, rate == 100.0f) << "spin " << spin;
            // The pointer sits at the middle of the slot, not on a border.
            const float angle = glm::degrees(glm::eulerAngles(wheel.spin->GetLocalRotation()).z);
            EXPECT_EQ(wheel.SlotUnderPointer(angle + 20.0f), wheel.SlotUnderPointer(angle - 20.0f));
            // Milestone coins (spins 3 and 6 of the counter) come on top of the slot's.
            int milestone = 0;
            if (Counter() == 3) milestone = 100;
            if (Counter() == 6) milestone = 250;
            if (Counter() == 10) milestone = GiftReward::Value();
            EXPECT_EQ(User().money - before, WorthUnderThePointer(wheel) + milestone) << "spin " << spin;
        }
        wheel.Close();
        Frame(40);
    }
}

TEST_F(LuckyWheelTest, TenSpinsFillTheBarTheEleventhStartsAgainAtOneAndTheMilestonesLightOnTheirSpin) {
    User().money = 0;
    PopupLuckyWheel& wheel = Open();
    LuckyWheelProgress& bar = *wheel.luckyWheelProgress;
    std::vector<int> counters;
    std::vector<int> paidByMilestones;
    for (int spin = 1; spin <= 11; ++spin) {
        const int before = User().money;
        wheel.SpinAds();
        LetItStop();
        counters.push_back(Counter());
        paidByMilestones.push_back(User().money - before - WorthUnderThePointer(wheel));
        EXPECT_FLOAT_EQ(bar.progressSlider->GetValue(), static_cast<float>(Counter())) << "spin " << spin;
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
    // 3: 100 coins, 6: 250 coins, 10: a gift; nothing on the other spins.
    EXPECT_EQ(paidByMilestones, (std::vector<int>{0, 0, 100, 0, 0, 250, 0, 0, 0, GiftReward::Value(), 0}));
    // Back at 1 the marks above 1 are out.
    for (const auto& [threshold, mark] : bar.rewardMap) EXPECT_FALSE(mark->IsClaimed()) << threshold;
}

TEST_F(LuckyWheelTest, TheFreeSpinWaitsItsIntervalCountingThroughZeroAndTwoQuickTapsSpinOnce) {
    const int interval = ConfigManager::Assets()->gameCfg.extraFeatureConfig.freeSpinInterval;
    auto entryText = [this] {
        return Child<eng::Label>(EntryButton("Lucky Wheel Button"), "Timer Back/Timer").text;
    };
    auto entryDot = [this] {
        return EntryButton("Lucky Wheel Button").Find("Button/Notif")->GetGameObject().IsActiveSelf();
    };
    // A new player: the free spin at once, and the entry button says so.
    Frame(70);
    EXPECT_EQ(entryText(), "Spin");
    EXPECT_TRUE(entryDot());
    PopupLuckyWheel& wheel = Open();
    ZelButton& free = FreeSpinButton();
    EXPECT_TRUE(free.interactable);
    EXPECT_EQ(wheel.spinBtnLabel->text, "Spin");

    // Two taps in quick succession, then a bonus tap while it turns: one spin.
    Tap(free);
    Tap(free);
    Tap(BonusSpinButton());
    EXPECT_EQ(Counter(), 1);
    EXPECT_FALSE(free.interactable);
    EXPECT_EQ(User().lastFreeSpinTime, DateTime(2024, 3, 10, 12, 0, 0));
    LetItStop();
    EXPECT_EQ(Counter(), 1);

    // The label counts down the interval, shows nothing at 0 and "Spin" at -1.
    Advance(std::chrono::seconds(interval - 5));
    Seconds(1.1);
    EXPECT_EQ(wheel.spinBtnLabel->text, Utils::ToTimeFormat(5));
    EXPECT_FALSE(entryDot());
    Advance(std::chrono::seconds(5));
    Seconds(1.1);
    EXPECT_EQ(PopupLuckyWheel::GetRemainTime(), 0);
    EXPECT_EQ(wheel.spinBtnLabel->text, Utils::ToTimeFormat(0));
    EXPECT_FALSE(free.interactable);
    Advance(std::chrono::seconds(1));
    Seconds(1.1);
    EXPECT_EQ(PopupLuckyWheel::GetRemainTime(), -1);
    EXPECT_EQ(wheel.spinBtnLabel->text, "Spin");
    EXPECT_TRUE(free.interactable);
    EXPECT_TRUE(entryDot());

    // A bonus spin leaves the free spin as it was and still counts.
    const DateTime lastFree = User().lastFreeSpinTime;
    Tap(BonusSpinButton());
    LetItStop();
    EXPECT_EQ(Counter(), 2);
    EXPECT_EQ(User().lastFreeSpinTime, lastFree);
    EXPECT_TRUE(free.interactable);
}

TEST_F(LuckyWheelTest, AClockSetBackDoesNotOverflowTheWaitAndAReopenedWheelDrawsANewLayout) {
    // A last free spin far in the future (a clock set back, a damaged record): a long wait,
    // not an overflow into "available".
    User().lastFreeSpinTime = DateTime(9999, 12, 31);
    EXPECT_GT(PopupLuckyWheel::GetRemainTime(), 0);
    Open();
    EXPECT_FALSE(FreeSpinButton().interactable);
    EXPECT_NE(PopupLuckyWheel::Instance()->spinBtnLabel->text, "Spin");
    PopupLuckyWheel::Instance()->Close();
    Frame(40);

    std::set<std::vector<int>> layouts;
    for (int opening = 0; opening < 4; ++opening) {
        PopupLuckyWheel& wheel = Open();
        std::vector<int> layout;
        for (const auto& item : wheel.wheelItems)
            layout.push_back(item->type == RewardType::Gift ? -1 : item->Value());
        EXPECT_EQ(std::count(layout.begin(), layout.end(), -1), 1) << "one gift slot";
        layouts.insert(layout);
        wheel.Close();
        Frame(40);
    }
    EXPECT_GT(layouts.size(), 1u) << "the slots are drawn again at every opening";
}

} // namespace
