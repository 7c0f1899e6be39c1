// The online gift on the game clock, the offline reward, and the reward popups start-up
// queues, on the real interface, headless.
#include <chrono>

#include "engine/core/Time.h"
#include "game/ConfigManager.h"
#include "rewards/RewardPopupsRig.h"
#include "rewards/RewardStartup.h"
#include "ui/GUIManager.h"

namespace {

using rewardtest::RewardPopupsRig;

// Drives the online gift, the offline reward and the start-up queue through their real popups. The
// online wait runs on the scaled game clock, so those tests shift the last claim time or the time
// scale. The offline reward and the calendar depend on calendar dates, which are passed in or
// written to the user record. The claim tests tap more than once before the popup has gone and
// then read the balance, so a double payment would show.
class OnlineOfflineRewardTest : public RewardPopupsRig {
protected:
    // The time scale is global and outlives the fixture. Resetting it in the destructor keeps a
    // test that stops early at scale 0 from freezing the ones after it.
    ~OnlineOfflineRewardTest() override { eng::Time::SetTimeScale(1); }

    static int Interval() { return ConfigManager::Assets()->gameCfg.extraFeatureConfig.onlineRewardInterval; }
    // The online wait as if the last claim was `ago` game seconds back.
    static void LastClaimAgo(float ago) {
        // Only the difference to the clock counts: at 2 s of game time, 300 s ago is stored as
        // -298.
        GameManager::Instance()->lastClaimOnlineGiftTime = eng::Time::GetTime() - ago;
    }
    std::string EntryText() {
        return Child<eng::Label>(EntryButton("Online Gift Button"), "Timer Back/Timer").text;
    }
    bool EntryDot() {
        return EntryButton("Online Gift Button").Find("Button/Notif")->GetGameObject().IsActiveSelf();
    }
    template <class Popup>
    Popup& Open() {
        Popup::Show();
        Frame(40); // the popup's scale-in
        EXPECT_NE(Popup::Instance(), nullptr);
        return *Popup::Instance();
    }
    // A null group counts as hidden, and so does an active one under an inactive parent.
    static bool Shown(eng::Transform* group) { return group && group->GetGameObject().IsActiveInHierarchy(); }
};

TEST_F(OnlineOfflineRewardTest,
       TheOnlineGiftIsReadyOnceMoreThan300AndAHalfGameSecondsHavePassedAndStandsStillAtScale0) {
    // The cases below are worked out for 300, so another configured interval stops the test here.
    ASSERT_EQ(Interval(), 300);
    // Rounded half to even: 0.5 s left rounds to 0, still waiting; a hair more and it is ready.
    const struct {
        float ago;
        // Ready means below zero, not zero: 300 - 300.5 = -0.5 still rounds to 0, while 300 -
        // 300.6 = -0.6 gives -1.
        int remain;
    } cases[] = {{0, 300}, {299.4f, 1}, {299.5f, 0}, {300, 0}, {300.5f, 0}, {300.6f, -1}, {400, -100}};
    for (const auto& c : cases) {
        LastClaimAgo(c.ago);
        EXPECT_EQ(PopupOnlineReward::GetRemainTime(), c.remain) << c.ago;
    }

    LastClaimAgo(0);
    Seconds(1.1);
    // About 1.1 s have passed: 298.9 rounds to 299, which is 4 minutes 59.
    EXPECT_EQ(EntryText(), "04:59");
    EXPECT_FALSE(EntryDot());
    // Frozen: the game clock does not move, nor does the wait.
    eng::Time::SetTimeScale(0);
    const int frozen = PopupOnlineReward::GetRemainTime();
    Frame(600);
    EXPECT_EQ(PopupOnlineReward::GetRemainTime(), frozen);
    eng::Time::SetTimeScale(1);
    LastClaimAgo(300.6f);
    Seconds(1.1);
    EXPECT_EQ(EntryText(), "Claim");
    EXPECT_TRUE(EntryDot());
}

TEST_F(OnlineOfflineRewardTest,
       AnOpenPopupSwitchesToTheClaimWhenTheWaitRunsOutAndEachClaimPaysOnceAndRestarts) {
    const struct {
        const char* control;
        int paid;
    } claims[] = {{"Claim", 100}, {"ClaimAds", 300}};
    for (const auto& claim : claims) {
        SCOPED_TRACE(claim.control);
        // Three seconds are left. Opening uses part of them, so the popup is first seen waiting,
        // and the 4.2 s further down carry the wait well past zero.
        LastClaimAgo(static_cast<float>(Interval() - 3));
        PopupOnlineReward& popup = Open<PopupOnlineReward>();
        EXPECT_FALSE(popup.IsClaimableShown());
        EXPECT_TRUE(Shown(popup.notClaimableRoot.Get()));
        EXPECT_FALSE(Shown(popup.claimableRoot.Get()));
        Seconds(4.2); // the wait runs out while it is open
        // The flag changes at once but the two groups are swapped by an animation, so their
        // visibility is checked only after more frames.
        EXPECT_TRUE(popup.IsClaimableShown());
        Frame(40); // the animated switch
        EXPECT_TRUE(Shown(popup.claimableRoot.Get()));
        EXPECT_FALSE(Shown(popup.notClaimableRoot.Get()));

        User().money = 0;
        ZelButton& button = Child(popup, (std::string("Window/Claimable/") + claim.control).c_str());
        Tap(button);
        Tap(button); // the popup is still closing: nothing more
        EXPECT_EQ(User().money, claim.paid);
        // Read before the closing frames run; rounding keeps the full interval for just under half
        // a second.
        EXPECT_EQ(PopupOnlineReward::GetRemainTime(), Interval()) << "the wait starts again";
        Frame(40);
        EXPECT_EQ(PopupOnlineReward::Instance(), nullptr) << "a claim closes the popup";
        LandCoins();
        EXPECT_EQ(User().money, claim.paid);
    }
}

TEST_F(OnlineOfflineRewardTest, TheOfflineRewardPaysItsFixedAmountOnceAndIsDueOnlyAfterAnAbsence) {
    const struct {
        const char* control;
        int paid;
    } claims[] = {{"Claim", 1000}, {"ClaimAds", 2000}};
    for (const auto& claim : claims) {
        SCOPED_TRACE(claim.control);
        User().money = 0;
        PopupOfflineReward& popup = Open<PopupOfflineReward>();
        // The label shows the plain amount in both rounds, also when ClaimAds then pays 2000.
        EXPECT_EQ(popup.rewardTxt->text, "1,000");
        ZelButton& button = Child(popup, (std::string("Window/") + claim.control).c_str());
        Tap(button);
        // These taps come before any closing frames because the buttons are looked up in the
        // popup, which is gone 40 frames later.
        Tap(Child(popup, "Window/Claim")); // a second tap before it has gone
        Tap(Child(popup, "Window/ClaimAds"));
        EXPECT_EQ(User().money, claim.paid);
        Frame(40);
        EXPECT_EQ(PopupOfflineReward::Instance(), nullptr);
    }

    const int minAway = ConfigManager::Assets()->gameCfg.extraFeatureConfig.offlineRewardMinAwayTime;
    // The absences below sit one second either side of this hour's edge or rely on it.
    ASSERT_EQ(minAway, 3600);
    const DateTime now(2024, 3, 10, 12);
    const struct {
        DateTime lastLogOut;
        bool due;
    } absences[] = {
        {DateTime(2024, 3, 10, 11, 0, 1), false}, // 59:59 away
        {DateTime(2024, 3, 10, 11), true},        // exactly the hour
        {DateTime(2024, 3, 1), true},
        {DateTime(2024, 3, 10, 13), false}, // a log-out "later" than now: the clock was set back
    };
    for (const auto& a : absences)
        EXPECT_EQ(PopupOfflineReward::IsDue(now, a.lastLogOut, minAway), a.due) << a.lastLogOut.ToIsoString();
}

TEST_F(OnlineOfflineRewardTest, StartUpQueuesTheOfflineRewardThenTheCalendarAndAnEmptyTurnPassesOn) {
    GUIManager& manager = *GUIManager::Instance();
    const struct {
        bool away;
        bool dayToClaim;
        std::vector<UiPanelType> shown;
    } cases[] = {
        {true, true, {UiPanelType::PopupOfflineReward, UiPanelType::PopupDailyReward}},
        {false, true, {UiPanelType::PopupDailyReward}},
        {true, false, {UiPanelType::PopupOfflineReward}},
        {false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "away " << c.away << ", a day to claim " << c.dayToClaim);
        // The rig's clock stands at noon on 10 March: a whole day away is due, 30 minutes are
        // below the 3600 s minimum.
        User().lastTimeLogOut = c.away ? DateTime(2024, 3, 9, 12) : DateTime(2024, 3, 10, 11, 30);
        User().lastDailyRewardClaimTime = c.dayToClaim ? DateTime(2024, 3, 9, 12) : DateTime(2024, 3, 10, 8);
        RewardStartup::QueuePopups();
        // Something queued after them still gets its turn.
        bool after = false;
        // This entry opens no panel whose closing would move the queue on, so it has to call
        // CheckPopupQueue itself. It holds a reference to a local of this round and must run
        // before the round ends.
        manager.AddPopupQueue([&after] {
            after = true;
            GUIManager::Instance()->CheckPopupQueue();
        });
        std::vector<UiPanelType> shown;
        // Six turns are more than the two popups expected, so a queue that kept opening panels
        // would fail the comparison instead of looping forever.
        for (int i = 0; i < 6; ++i) {
            Frame(40);
            UIPanel* top = manager.GetTopPopup();
            if (!top) break;
            shown.push_back(top->GetId());
            top->Close();
        }
        // Leaves time for the entry queued last to have its turn.
        Frame(40);
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(after) << "the queue went on past the reward popups";
    }
}

} // namespace
