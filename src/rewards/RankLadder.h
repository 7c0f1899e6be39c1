#pragma once
// The generated leaderboard ladder for one score offset: the configured rank -> score curve
// with every positive score raised by the offset and its zero-score end moved out along the
// tail line (ExtraFeatureConfig::GetMaxRankAtZeroScore), and the inverse score -> rank
// curve. Both are piecewise linear.
//
//   an opponent at rank r holds the score  S'(r + 0.9) / noise, rounded to the nearest int
//   a player with score s stands at rank   floor(R'(noise * s)), never below 1
//
// The 0.9 puts an opponent's score inside its own rank, so converting it back gives that
// rank; the noise cancels on the way back and only changes the numbers shown.
#include "engine/math/AnimationCurve.h"

class ExtraFeatureConfig;

class RankLadder {
public:
    // The scale applied to scores on the way in and out of the curves.
    static constexpr float kNoise = 1.054321f;
    // Where inside its rank an opponent's score is taken.
    static constexpr float kRankInset = 0.9f;

    // Rebuilds both curves from `config`'s rank -> score curve for `scoreOffset`.
    void UpdateCurves(const ExtraFeatureConfig& config, int scoreOffset);

    // The rank of a player with score `score`: 1 or more (a score past the top gives 1, a
    // score of 0 the last rank of the ladder). Saturates at the largest int.
    int ScoreToRank(int score) const;
    // The score of the opponent at rank `rank`: 0 or more (0 past the end of the ladder).
    int RankToScore(int rank) const;

    const eng::AnimationCurve& RankToScoreCurve() const { return _rankToScoreCurve; }
    const eng::AnimationCurve& ScoreToRankCurve() const { return _scoreToRankCurve; }

private:
    void InverseCurve();

    eng::AnimationCurve _rankToScoreCurve;
    eng::AnimationCurve _scoreToRankCurve;
    float _noise = kNoise;
};
