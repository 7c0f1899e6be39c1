#include "game/ExtraFeatureConfig.h"

float ExtraFeatureConfig::GetMaxRankAtZeroScore(int scoreOffset) const {
    return (-_b - static_cast<float>(scoreOffset)) / _a;
}

bool ExtraFeatureConfig::OnValidate() {
    const std::vector<eng::Keyframe>& keys = rankToScoreCurve.Keys();
    if (keys.size() < static_cast<size_t>(MinRankToScoreKeys)) return false;
    // Keys are kept sorted by rank, so the latest two are the last two.
    const eng::Keyframe& k0 = keys[keys.size() - 1];
    const eng::Keyframe& k1 = keys[keys.size() - 2];
    if (k1.time == k0.time) return false;
    rankToScoreCurve.SetTangentsLinear();
    _a = (k1.value - k0.value) / (k1.time - k0.time);
    _b = k0.value - k0.time * _a;
    return true;
}
