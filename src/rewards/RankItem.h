#pragma once
// One row of the leaderboard: a rank, a name and a score. An opponent's row is made from a
// rank (its score comes from the ladder), the player's own row from the player's score (its
// rank comes from the inverted ladder). Each row builds its own ladder (RankLadder) for the
// score offset it is given, at every initialisation, so rows of different offsets are
// independent. A row for a rank of 0 or less is invisible but keeps its place in a list.
//
// UpdateRank animates a change: the row swells to 1.1 in scaleDuration, then its rank and
// score labels count to the new values over duration, then it shrinks back and the
// callback runs. Only the labels change; rank and score keep the last initialisation's
// values. All of it runs on real time (the leaderboard shows while the battle is frozen).
#include <functional>

#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"
#include "rewards/RankLadder.h"

namespace eng {
class CanvasGroup;
class Label;
} // namespace eng

class RankItem : public ZelBehaviour {
public:
    // The scale the row swells to while it counts.
    static constexpr float kPulseScale = 1.1f;

    // Set in the row template.
    eng::Ref<eng::Label> rankText;
    eng::Ref<eng::Label> nameText;
    eng::Ref<eng::Label> scoreText;
    // The row's opacity; 0 makes an invisible row.
    eng::Ref<eng::CanvasGroup> canvasGroup;

    // The row's rank (1 is the best) and score, as last initialised.
    int rank = 0;
    int score = 0;

    // An opponent's row at `initRank`; a rank of 0 or less only makes the row invisible.
    void InitByRank(int initRank, int scoreOffset, bool isPlayer);
    // The player's row for `initScore`.
    void InitByScore(int initScore, int scoreOffset, bool isPlayer);
    // Conversions on the ladder of the last initialisation.
    int ScoreToRank(int s) const { return _ladder.ScoreToRank(s); }
    int RankToScore(int r) const { return _ladder.RankToScore(r); }
    // Animates the labels to the rank of `updatedScore` and to that score (see the top).
    void UpdateRank(int updatedScore, float duration, float scaleDuration, std::function<void()> onComplete);

    const RankLadder& Ladder() const { return _ladder; }

    // "#1,234": how a rank is written.
    static std::string RankLabel(int value);

private:
    void UpdateCurves(int scoreOffset);
    void Init(bool isPlayer);

    RankLadder _ladder;
};
