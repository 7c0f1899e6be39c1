// The daily calendar: its date rule, and the popup and entry button on the real interface.
#include "foundation/Utils.h"
#include "rewards/DailyRewardItem.h"
#include "rewards/GiftReward.h"
#include "rewards/RewardPopupsRig.h"

namespace {

using rewardtest::RewardPopupsRig;

// Checks the daily calendar twice: its static date functions are fed literal dates, then the
// fixture drives the real popup by taps. The claimed count and last claim time in the user record
// decide what the cards show. The tests therefore set that record or move the clock, let frames
// run, and read the cards, labels and balance back. The fixture's card helpers go through the
// current popup instance, so Open() has to come before them.
TEST(DailyRewardRuleTest, ComparesTheCalendarComponentsOneByOne) {
    struct Case {
        DateTime last, now;
        bool claimable;
    };
    // One greater component is enough. From 10 March to 15 February the month is smaller but 15 >
    // 10, so the day is claimable; from 15 to 10 March nothing is greater.
    const Case cases[] = {
        {DateTime(), DateTime(2024, 3, 10, 8), true},                               // a new player
        {DateTime(2024, 3, 10, 0, 0, 1), DateTime(2024, 3, 10, 23, 59, 59), false}, // same day
        {DateTime(2024, 3, 10, 23, 59, 59), DateTime(2024, 3, 11), true},
        {DateTime(2024, 1, 31, 20), DateTime(2024, 2, 1, 9), true},  // the month is greater
        {DateTime(2023, 12, 31, 20), DateTime(2024, 1, 1, 9), true}, // the year is greater
        {DateTime(2024, 3, 10), DateTime(2024, 2, 15), true},        // clock set back, day greater
        {DateTime(2024, 3, 15), DateTime(2024, 3, 10), false},       // clock set back, day smaller
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupDailyReward::IsClaimable(c.now, c.last), c.claimable)
            << c.last.ToIsoString() << " -> " << c.now.ToIsoString();
    EXPECT_EQ(PopupDailyReward::GetRemainTime(DateTime(2024, 3, 10, 23, 59, 59)), 1);
    // Midnight itself has the full day ahead of it, 24 * 3600 = 86400, not 0.
    EXPECT_EQ(PopupDailyReward::GetRemainTime(DateTime(2024, 3, 10)), 86400);
    // 43199.5 s are left, and the fraction is dropped rather than rounded up to 43200.
    EXPECT_EQ(PopupDailyReward::GetRemainTime(DateTime(2024, 3, 10, 12) + std::chrono::milliseconds(500)),
              43199);
}

class DailyRewardTest : public RewardPopupsRig {
protected:
    PopupDailyReward& Open() {
        Tap(Child(EntryButton("Daily Button"), "Button"));
        Frame(30);
        EXPECT_NE(PopupDailyReward::Instance(), nullptr);
        return *PopupDailyReward::Instance();
    }
    // Days count from 1 and the vector from 0; at() throws for a day outside the row.
    DailyRewardItem& Day(int n) { return *PopupDailyReward::Instance()->dailyRewardItems.at(n - 1); }
    std::vector<DailyRewardItem::Status> Statuses() {
        std::vector<DailyRewardItem::Status> s;
        for (auto& item : PopupDailyReward::Instance()->dailyRewardItems) s.push_back(item->GetStatus());
        return s;
    }
    bool DotShown() {
        return EntryButton("Daily Button").Find("Button/Notif")->GetGameObject().IsActiveSelf();
    }
    std::string ButtonText() {
        return Child<eng::Label>(EntryButton("Daily Button"), "Timer Back/Timer").text;
    }
};

using S = DailyRewardItem::Status;

TEST_F(DailyRewardTest, ANewPlayerClaimsDayOneAndMidnightOpensDayTwoWithoutReopening) {
    // Ten seconds before midnight, so one test covers both the claim and the change of day.
    SetNow(DateTime(2024, 3, 10, 23, 59, 50));
    Frame(70);
    EXPECT_TRUE(DotShown());
    EXPECT_EQ(ButtonText(), "Claim");
    PopupDailyReward& popup = Open();
    EXPECT_EQ(Statuses(), (std::vector<S>{S::Claimable, S::NotClaimable, S::NotClaimable, S::NotClaimable,
                                          S::NotClaimable, S::NotClaimable, S::NotClaimable}));
    EXPECT_TRUE(popup.claimable->IsActiveSelf());

    User().money = 0;
    Tap(Day(2)); // not today's card: nothing
    EXPECT_EQ(User().dailyRewardClaimedCount, 0);
    Tap(Day(1));
    EXPECT_EQ(User().money, 100) << "the first configured amount, credited at once";
    EXPECT_EQ(User().dailyRewardClaimedCount, 1);
    // Still the time given to SetNow although many frames have run, which is also why the timer
    // below shows exactly 10 s.
    EXPECT_EQ(User().lastDailyRewardClaimTime, DateTime(2024, 3, 10, 23, 59, 50));
    EXPECT_EQ(Day(1).GetStatus(), S::Claimed);
    EXPECT_FALSE(popup.claimable->IsActiveSelf());
    EXPECT_TRUE(popup.notClaimable->IsActiveSelf());
    EXPECT_EQ(popup.timer->text, Utils::ToTimeFormat(10));
    Tap(Day(1)); // a second tap the same day pays nothing
    // The balance is read again after the coins land, to show that landing adds nothing to the 100
    // already credited.
    LandCoins();
    EXPECT_EQ(User().money, 100);

    // 23:59:50 plus 11 s is 00:00:01 on 11 March.
    Advance(std::chrono::seconds(11)); // past midnight, the popup still open
    Seconds(1.1);
    EXPECT_EQ(Day(2).GetStatus(), S::Claimable);
    EXPECT_TRUE(popup.claimable->IsActiveSelf());
    EXPECT_TRUE(DotShown());

    // Closing and reopening never pays twice: the state is the record's.
    Tap(Day(2));
    popup.Close();
    Frame(30);
    Open();
    EXPECT_EQ(Statuses()[1], S::Claimed);
    EXPECT_EQ(Statuses()[2], S::NotClaimable);
    EXPECT_FALSE(DotShown());
    // 100 for day one plus 150 for day two, each paid once.
    EXPECT_EQ(User().money, 250);
}

TEST_F(DailyRewardTest, TheGiftDayPaysAGiftAndTheSeventhClaimStartsTheRowAgain) {
    // Six claimed cards make day 7 the next one.
    User().dailyRewardClaimedCount = 6;
    User().lastDailyRewardClaimTime = DateTime(2024, 3, 9, 10);
    User().money = 0;
    Open();
    EXPECT_EQ(Day(7).type, RewardType::Gift);
    EXPECT_EQ(Statuses()[6], S::Claimable);
    Tap(Day(7));
    EXPECT_EQ(User().money, GiftReward::Value());
    EXPECT_EQ(User().dailyRewardClaimedCount, 7);
    EXPECT_EQ(Statuses(), std::vector<S>(7, S::NotClaimable)) << "count 7: the whole row unclaimed";

    // SkipDay makes the current day claimable at once; with count 8, day 1 shows claimed.
    PopupDailyReward::Instance()->SkipDay();
    EXPECT_EQ(Statuses()[0], S::Claimable);
    Tap(Day(1));
    // Eight claims are one full row of seven plus one, so just the first card shows claimed.
    EXPECT_EQ(User().dailyRewardClaimedCount, 8);
    EXPECT_EQ(Statuses()[0], S::Claimed);
    EXPECT_EQ(Statuses()[1], S::NotClaimable);
}

} // namespace
