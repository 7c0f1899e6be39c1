#include "rewards/RankLadder.h"

#include <cmath>
#include <limits>

#include "game/ExtraFeatureConfig.h"

namespace {

// A float as an int within the int range; NaN (a degenerate tail line) gives `fallback`.
int Saturate(float value, int fallback) {
    if (std::isnan(value)) return fallback;
    // The largest float below 2^31: anything at or above it does not fit an int.
    constexpr float kLimit = 2147483520.0f;
    if (value >= kLimit) return std::numeric_limits<int>::max();
    if (value <= -kLimit) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

void RankLadder::UpdateCurves(const ExtraFeatureConfig& config, int scoreOffset) {
    _rankToScoreCurve.Clear();
    for (eng::Keyframe key : config.rankToScoreCurve.Keys()) {
        if (key.value > 0)
            key.value += static_cast<float>(scoreOffset);
        else
            key.time = config.GetMaxRankAtZeroScore(scoreOffset);
        _rankToScoreCurve.AddKey(key);
    }
    _rankToScoreCurve.SetTangentsLinear();
    InverseCurve();
}

void RankLadder::InverseCurve() {
    _scoreToRankCurve.Clear();
    for (const eng::Keyframe& key : _rankToScoreCurve.Keys()) _scoreToRankCurve.AddKey(key.value, key.time);
    _scoreToRankCurve.SetTangentsLinear();
}

int RankLadder::ScoreToRank(int score) const {
    const float v = _scoreToRankCurve.Evaluate(_noise * static_cast<float>(score));
    const int rank = Saturate(std::floor(v), 1);
    return rank < 1 ? 1 : rank;
}

int RankLadder::RankToScore(int rank) const {
    const float v = _rankToScoreCurve.Evaluate(static_cast<float>(rank) + kRankInset) / _noise;
    // Halves go to the even neighbour (the default rounding mode).
    const int score = Saturate(std::nearbyint(v), 0);
    return score < 0 ? 0 : score;
}
