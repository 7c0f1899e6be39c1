// The leaderboard popup on the real interface: the standing decay, the rows of a climb, the
// climb itself on real time while the game is frozen, and its three outcomes, with the
// buttons pressed through the real ray caster.
#include "rewards/RewardsRig.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "rewards/PopupLeaderboard.h"
#include "rewards/RankItem.h"
#include "rewards/TierBadge.h"
#include "rewards/TierReward.h"

namespace rewardstest {
namespace {

// Runs the leaderboard over a small ladder and four tiers whose numbers can be checked by hand.
// Two groups of plain tests pin the row list and the decay formula; the fixture tests then set a
// stored score, open the popup with the newly earned points and let the climb play. Game time
// stands at scale 0 throughout, so whatever moves here moves on real time. The score, the outcome
// and the buttons are read after ThroughTheClimb(), since the climb is what normally credits the
// points and picks the outcome.
class PopupLeaderboardTest : public RewardsRig {
protected:
    PopupLeaderboardTest() {
        // A small ladder (ranks 1 to 100 over scores 1000 to 0) and four tiers.
        extra().rankToScoreCurve = eng::AnimationCurve({{1, 1000}, {10, 500}, {100, 0}});
        EXPECT_TRUE(extra().OnValidate());
        // Minimum scores rise from entry to entry, and a player belongs to the last tier reached:
        // 150 is Stone, 200 already Iron. Crown has nothing above it.
        extra().tierConfigs = {
            {"Wood", 0, "icon_tier_bronze", RewardType::Coin, 10},
            {"Stone", 100, "icon_tier_silver", RewardType::Coin, 200},
            {"Iron", 200, "icon_tier_gold", RewardType::Coin, 500},
            {"Crown", 300, "icon_tier_master", RewardType::Gift, 0},
        };
        eng::Time::SetTimeScale(0); // the leaderboard opens over a frozen battle
    }

    // lvScore is the newly earned part and is not yet in user().score; the climb adds it, or
    // Close() if the popup goes first.
    PopupLeaderboard& Open(int lvScore) {
        PopupLeaderboard* popup = PopupLeaderboard::Show(lvScore);
        EXPECT_NE(popup, nullptr);
        Frame();
        return *popup;
    }
    // Past the climb (1 s wait, 0.3 s swell, 1 s count) and the scroll's end.
    void ThroughTheClimb() {
        // 1 + 0.3 + 1 + 0.2 = 2.5 s. The 0.2 s margin is short enough that a tier's pulse is still
        // visible afterwards, which the AddRank test relies on.
        Run(PopupLeaderboard::kClimbDelay + PopupLeaderboard::kPulseTime + PopupLeaderboard::kCountTime +
            0.2);
    }

    // The row under the player's own row: the one the list is scrolled to.
    static int RankInTheMiddle(PopupLeaderboard& popup) {
        const float middle = CentreOf(*popup.scrollRect).y;
        int best = 0;
        float bestDistance = 1e9f;
        // RankItems and RowRanks run in parallel, so the index of the nearest row gives its rank.
        // On a tie the earlier row stays.
        for (size_t i = 0; i < popup.RankItems().size(); ++i) {
            const float d = std::abs(CentreOf(*popup.RankItems()[i]).y - middle);
            if (d < bestDistance) {
                bestDistance = d;
                best = popup.RowRanks()[i];
            }
        }
        return best;
    }
};

TEST(PopupLeaderboardRows, AClimbShowsTheRanksBetweenWithTwoOnEitherSide) {
    // Two rows above 20 to two below 25: a climb of D ranks gives D + 5 rows, here 10.
    const std::vector<int> shortClimb = PopupLeaderboard::RowsForClimb(25, 20);
    EXPECT_EQ(shortClimb, (std::vector<int>{18, 19, 20, 21, 22, 23, 24, 25, 26, 27}));
    // A climb of 400 is cut to 20 rows: five round each end and ten between. Those ten start at
    // 100 and step by 400 / 11, about 36.36, giving 136, 173 and so on to 427, so rank 100 is in
    // the list twice.
    EXPECT_EQ(PopupLeaderboard::RowsForClimb(500, 100),
              (std::vector<int>{98,  99,  100, 101, 102, 100, 136, 173, 209, 245,
                                282, 318, 355, 391, 427, 498, 499, 500, 501, 502}));
    EXPECT_EQ(PopupLeaderboard::RowsForClimb(40, 40), (std::vector<int>{38, 39, 40, 41, 42}));
    EXPECT_EQ(PopupLeaderboard::RowsForClimb(30, 15).size(), 20u) << "D + 5 below 16";
    EXPECT_EQ(PopupLeaderboard::RowsForClimb(31, 15).size(), 20u) << "20 from 16";
    // Reaching the top leaves invisible places above it.
    EXPECT_EQ(PopupLeaderboard::RowsForClimb(4, 1).front(), -1);
    // Ranks start at 1, so a row numbered 0 or -1 is a place without a player.
    EXPECT_EQ(PopupLeaderboard::RowsForClimb(4, 2).front(), 0);
}

TEST(PopupLeaderboardRows, DecayCountsWholeStepsBeyondTheGracePeriod) {
    // Worked for 7200 s: 3600 beyond the grace period are 6 steps of 600, times 5 is 30. At 4199 s
    // the step is one second short and counts nothing. The last case would come to about 9.2
    // billion, more than an int holds, and is capped.
    struct Case {
        std::int64_t away;
        int expected;
    } cases[] = {{7200, 30},
                 {3599, 0},
                 {3600, 0},
                 {4199, 0},
                 {4200, 5},
                 {-86400, 0},
                 {std::int64_t{1} << 40, std::numeric_limits<int>::max()}};
    for (const Case& c : cases)
        EXPECT_EQ(PopupLeaderboard::DecayOffset(c.away, 3600, 600, 5), c.expected) << c.away;
}

TEST_F(PopupLeaderboardTest, TwoHoursAwayRaiseTheOffsetOnceAndReopeningAtOnceAddsNothing) {
    extra().minDecreaseRankOfflineTime = 3600;
    extra().decreaseRankTimeInterval = 600;
    extra().decreaseRankScoreOffset = 5;
    // Starting from 7 shows that the decay is added to the offset, not written over it: 7 + 30 =
    // 37.
    user().totalScoreOffset = 7;
    now += std::chrono::hours(2);
    PopupLeaderboard& popup = Open(0);
    EXPECT_EQ(user().totalScoreOffset, 37);
    // Opening moves the log-out time to now. Without that the next opening would count the same
    // two hours again.
    EXPECT_EQ(user().lastTimeLogOut, DateTime::Now());
    popup.Close();
    Run(0.5);
    Open(0);
    EXPECT_EQ(user().totalScoreOffset, 37);
    // Less than the grace period: no change either.
    now += std::chrono::minutes(59);
    // 59 minutes are 3540 s, measured from the last opening and not from the original log-out.
    Open(0);
    EXPECT_EQ(user().totalScoreOffset, 37);
}

TEST_F(PopupLeaderboardTest, TheClimbAddsTheScoreCountsTheRowAndScrollsToTheNewRankOnRealTime) {
    user().score = 150; // rank 73 of the small ladder, Stone tier
    PopupLeaderboard& popup = Open(30);
    const int from = popup.OldRank();
    const int to = popup.NewRank();
    ASSERT_GT(from - to, 0);
    EXPECT_EQ(popup.playerRank->rankText->text, RankItem::RankLabel(from));
    EXPECT_EQ(popup.playerRank->nameText->text, "Player");
    // Holds for climbs of up to 15 ranks; longer ones are cut to 20 rows.
    EXPECT_EQ(static_cast<int>(popup.RankItems().size()), from - to + 5);
    EXPECT_EQ(RankInTheMiddle(popup), from) << "the list starts at the old rank";
    EXPECT_EQ(user().score, 150) << "nothing is added before the climb";
    for (const ZelButton* b :
         {popup.continueButton.Get(), popup.addRankButton.Get(), popup.refuseAddRankButton.Get()})
        EXPECT_FALSE(Shown(b));

    ThroughTheClimb();
    EXPECT_EQ(user().score, 180);
    EXPECT_EQ(popup.playerRank->rankText->text, RankItem::RankLabel(to));
    EXPECT_EQ(popup.playerRank->scoreText->text, "180");
    EXPECT_EQ(RankInTheMiddle(popup), to);
    EXPECT_EQ(popup.LastOutcome(), PopupLeaderboard::Outcome::Continue);
    // The outcome is known before its button has finished appearing, so the tap has to wait.
    Run(0.5);
    ASSERT_TRUE(Shown(popup.continueButton.Get()));
    Tap(*popup.continueButton);
    Run(0.5);
    EXPECT_EQ(PopupLeaderboard::Instance(), nullptr);
    EXPECT_EQ(gui->GetTopPopup(), nullptr);
}

TEST_F(PopupLeaderboardTest, ReachingRankOneLeavesTwoInvisiblePlacesAboveIt) {
    // 1450 points lie beyond the ladder's top score of 1000, and the rank stops at 1.
    user().score = 950;
    PopupLeaderboard& popup = Open(500);
    EXPECT_EQ(popup.NewRank(), 1);
    ASSERT_GE(popup.RankItems().size(), 3u);
    // The rows for -1 and 0 keep their space but are fully transparent, so rank 1 can still be
    // scrolled to the middle.
    EXPECT_EQ(popup.RankItems()[0]->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(popup.RankItems()[1]->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(popup.RankItems()[2]->canvasGroup->alpha, 1.0f);
    ThroughTheClimb();
    EXPECT_EQ(RankInTheMiddle(popup), 1);
}

TEST_F(PopupLeaderboardTest, AtTheTopTierThereIsNoNextTierAndTheClimbEndsWithContinue) {
    user().score = 400;
    PopupLeaderboard& popup = Open(5);
    EXPECT_EQ(popup.tierLabel->text, "Crown Tier");
    // The top tier has no upper bound and shows its minimum with ">", where Stone shows a plain
    // 100.
    EXPECT_EQ(popup.tierMinScoreLabel->text, ">300");
    EXPECT_EQ(popup.tierIcon->Icon(), "icon_tier_master");
    for (const auto& o : popup.maxScores) EXPECT_FALSE(o->IsActiveSelf());
    EXPECT_FALSE(popup.nextTierReward->IsActiveSelf());
    ThroughTheClimb();
    // With no next tier there is nothing to fall short of, so no offer can be made.
    EXPECT_EQ(popup.LastOutcome(), PopupLeaderboard::Outcome::Continue);
}

TEST_F(PopupLeaderboardTest, TenPointsShortOffersTheRestAndElevenShortContinues) {
    // 180 + 10 = 190 leaves exactly 10 to Iron's 200, the largest gap that still brings the offer.
    user().score = 180;
    PopupLeaderboard& popup = Open(10); // 190: 10 short of Iron
    EXPECT_EQ(popup.tierLabel->text, "Stone Tier");
    EXPECT_EQ(popup.tierMinScoreLabel->text, "100");
    EXPECT_EQ(popup.tierMaxScoreLabel->text, "200");
    ThroughTheClimb();
    EXPECT_EQ(popup.LastOutcome(), PopupLeaderboard::Outcome::Offer);
    EXPECT_EQ(popup.addRankLabel->text, "+10 scores");
    EXPECT_TRUE(Shown(popup.addRankButton.Get()));
    // With the climb's margin this is about 1.7 s after the offer, still under 2; the next second
    // passes it.
    Run(1.5);
    EXPECT_FALSE(Shown(popup.refuseAddRankButton.Get())) << "the refuse button waits 2 s";
    Run(1.0);
    EXPECT_TRUE(Shown(popup.refuseAddRankButton.Get()));
    EXPECT_FALSE(Shown(popup.continueButton.Get()));

    popup.Close();
    Run(0.5);
    // Set after Close(), so nothing the first popup credits can change it. 178 + 11 = 189, 11
    // short.
    user().score = 178;
    PopupLeaderboard& again = Open(11); // 189: 11 short
    ThroughTheClimb();
    EXPECT_EQ(again.LastOutcome(), PopupLeaderboard::Outcome::Continue);
}

TEST_F(PopupLeaderboardTest, AddRankClimbsToTheNextTierPulsesAndPaysItsReward) {
    user().score = 185;
    user().money = 0;
    PopupLeaderboard& popup = Open(5);
    EXPECT_EQ(popup.tierReward->CoinValue(), 500);
    ThroughTheClimb();
    ASSERT_EQ(popup.LastOutcome(), PopupLeaderboard::Outcome::Offer);
    Run(0.5); // the offer's show animation
    Tap(*popup.addRankButton);
    EXPECT_FALSE(Shown(popup.addRankButton.Get()));
    // Accepting the offer plays a second climb with the same timing, from 190 to exactly 200.
    ThroughTheClimb();
    EXPECT_EQ(user().score, 200);
    EXPECT_EQ(popup.LastOutcome(), PopupLeaderboard::Outcome::TierUp);
    EXPECT_EQ(popup.tierLabel->text, "Iron Tier");
    EXPECT_EQ(user().money, 500);
    // Has to be read straight after the climb; 0.8 s later the scale is back at 1.
    EXPECT_GT(popup.tierIcon->GetTransform().GetLocalScale().x, 1.0f) << "the tier display pulses";
    // The tier-up has no button of its own; CONTINUE follows the pulse.
    Run(0.8);
    EXPECT_FLOAT_EQ(popup.tierIcon->GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_TRUE(Shown(popup.continueButton.Get()));
    // The offer is out of range now.
    popup.AddRank();
    EXPECT_EQ(popup.LastOutcome(), PopupLeaderboard::Outcome::TierUp);
}

TEST_F(PopupLeaderboardTest, AJumpOverTwoTiersPaysTheFirstOfThem) {
    // 50 + 200 = 250 passes both 100 and 200. The tier shown is the one reached, but the payment
    // is that of the tier next in line at the opening: 200, not 500 or 700.
    user().score = 50;
    user().money = 0;
    PopupLeaderboard& popup = Open(200); // Wood -> Iron, over Stone
    ThroughTheClimb();
    EXPECT_EQ(popup.LastOutcome(), PopupLeaderboard::Outcome::TierUp);
    EXPECT_EQ(popup.tierLabel->text, "Iron Tier");
    EXPECT_EQ(user().money, 200) << "Stone's reward, shown since the opening";
}

TEST_F(PopupLeaderboardTest, ClosingBeforeTheClimbStillCreditsTheScore) {
    user().score = 100;
    PopupLeaderboard& popup = Open(40);
    // Shorter than the 1 s delay, so the climb has not begun when the popup closes.
    Run(0.3);
    popup.Close();
    EXPECT_EQ(user().score, 140);
    // Longer than a whole climb: one left running after the close would raise the score to 180.
    Run(3);
    EXPECT_EQ(user().score, 140) << "credited once";
}

} // namespace
} // namespace rewardstest
