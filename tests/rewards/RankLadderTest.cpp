// The score-rank model on a small hand-made ladder and on the shipped one.
#include <gtest/gtest.h>

#include "engine/platform/AssetPath.h"
#include "game/ConfigLoader.h"
#include "game/ConfigManager.h"
#include "rewards/RankLadder.h"

namespace {

// Checks the conversion between leaderboard ranks and scores in both directions. Most cases build
// a ladder from a three-key curve small enough to work out by hand, and the last one loads the
// shipped configuration. A ladder is filled by UpdateCurves, from a config and a score offset,
// before it is queried.
ExtraFeatureConfig SmallLadder() {
    ExtraFeatureConfig config;
    // Keys are (rank, score): about 55.6 points a rank down to rank 10, then about 5.6 a rank down
    // to 100.
    config.rankToScoreCurve = eng::AnimationCurve({{1, 1000}, {10, 500}, {100, 0}});
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(config.OnValidate());
    return config;
}

TEST(RankLadderTest, TheWorkedExampleGoesFromRankToScoreAndBackToTheSameRank) {
    RankLadder ladder;
    ladder.UpdateCurves(SmallLadder(), 0);
    // The curve at 10.9 is 495; 495 / 1.054321 = 469.496.
    EXPECT_FLOAT_EQ(ladder.RankToScoreCurve().Evaluate(10.9f), 495.0f);
    EXPECT_EQ(ladder.RankToScore(10), 469);
    // The inverse at 469 * 1.054321 = 494.48 is rank 10.99.
    EXPECT_NEAR(ladder.ScoreToRankCurve().Evaluate(469 * RankLadder::kNoise), 10.99f, 0.01f);
    // 10.99 must give 10, not 11: the fraction is dropped, not rounded.
    EXPECT_EQ(ladder.ScoreToRank(469), 10);
}

TEST(RankLadderTest, EveryOpponentScoreConvertsBackToItsOwnRank) {
    RankLadder ladder;
    ladder.UpdateCurves(SmallLadder(), 0);
    // Stops at 99, as rank 100 is the zero end. Tail ranks stay about 5.3 points apart after the
    // division, so whole scores still tell them apart.
    for (int rank = 1; rank < 100; ++rank)
        EXPECT_EQ(ladder.ScoreToRank(ladder.RankToScore(rank)), rank) << rank;
}

TEST(RankLadderTest, TheEndsOfTheLadderAreClamped) {
    RankLadder ladder;
    ladder.UpdateCurves(SmallLadder(), 0);
    EXPECT_EQ(ladder.ScoreToRank(5000), 1) << "above rank 1's score";
    EXPECT_EQ(ladder.ScoreToRank(0), 100) << "a score of 0 is the last rank";
    EXPECT_EQ(ladder.RankToScore(100), 0);
    EXPECT_EQ(ladder.RankToScore(5000), 0) << "past the end";
    EXPECT_EQ(ladder.ScoreToRank(std::numeric_limits<int>::max()), 1);
}

TEST(RankLadderTest, AnOffsetRaisesOpponentsAndMovesTheZeroEndOut) {
    const ExtraFeatureConfig config = SmallLadder();
    RankLadder plain, raised;
    plain.UpdateCurves(config, 0);
    raised.UpdateCurves(config, 50);
    // The tail line through (10, 500) and (100, 0), raised by 50, reaches 0 at rank 109.
    EXPECT_FLOAT_EQ(config.GetMaxRankAtZeroScore(50), 109.0f);
    EXPECT_EQ(raised.RankToScoreCurve().Keys().back().time, 109.0f);
    EXPECT_EQ(raised.RankToScoreCurve().Keys().front().value, 1050.0f);
    for (int rank : {1, 5, 10, 50}) EXPECT_GT(raised.RankToScore(rank), plain.RankToScore(rank)) << rank;
    // The same score is worth less once opponents are raised, so its rank number grows.
    for (int score : {0, 100, 300, 480})
        EXPECT_GT(raised.ScoreToRank(score), plain.ScoreToRank(score)) << score;
    // A huge offset saturates instead of overflowing.
    RankLadder far;
    far.UpdateCurves(config, std::numeric_limits<int>::max());
    // An overflow could show up as a rank below 1.
    EXPECT_GE(far.ScoreToRank(0), 1);
}

TEST(RankLadderTest, TheShippedLadderHoldsAFewHundredThousandPlayersWithAHardTop) {
    ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
    const ExtraFeatureConfig& config = ConfigManager::Assets()->gameCfg.extraFeatureConfig;
    RankLadder ladder;
    ladder.UpdateCurves(config, 0);
    // Score 0 gives the last rank, hence the ladder's size.
    const int last = ladder.ScoreToRank(0);
    EXPECT_GE(last, 200000);
    EXPECT_LE(last, 1000000);
    // A first battle climbs thousands of ranks; the top hundred needs tens of thousands of points.
    EXPECT_LT(ladder.ScoreToRank(40), last - 1000);
    EXPECT_GT(ladder.RankToScore(100), 20000);
}

} // namespace
