/*
 * Fills a leaderboard row and animates its change of rank. Both initialisers rebuild the ladder
 * first, derive the missing half of the rank and score pair from it, and leave the labels to Init.
 * UpdateRank converts the new score on that same ladder, so it needs an earlier initialisation.
 * Its tweens are chained by delays and completion callbacks.
 */
#include "rewards/RankItem.h"

#include <cmath>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "foundation/Utils.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"

std::string RankItem::RankLabel(int value) { return "#" + Utils::ToFormatString(value); }

void RankItem::UpdateCurves(int scoreOffset) {
    if (ConfigManager* config = Cfg())
        _ladder.UpdateCurves(config->gameCfg.extraFeatureConfig, scoreOffset);
    else
        _ladder = RankLadder();
}

void RankItem::InitByRank(int initRank, int scoreOffset, bool isPlayer) {
    // Returns before the ladder, rank, score and labels are touched, so they keep their earlier
    // values.
    if (initRank <= 0) {
        if (eng::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0;
        return;
    }
    UpdateCurves(scoreOffset);
    rank = initRank;
    score = RankToScore(initRank);
    Init(isPlayer);
}

void RankItem::InitByScore(int initScore, int scoreOffset, bool isPlayer) {
    UpdateCurves(scoreOffset);
    score = initScore;
    rank = ScoreToRank(initScore);
    Init(isPlayer);
}

void RankItem::Init(bool isPlayer) {
    if (eng::Label* label = rankText.Get()) label->text = RankLabel(rank);
    if (eng::Label* label = nameText.Get()) {
        const GameManager* gm = Gm();
        label->text =
            isPlayer ? (gm ? gm->data.user.name.value_or("") : std::string()) : Utils::GetNameByRank(rank);
    }
    if (eng::Label* label = scoreText.Get()) label->text = Utils::ToFormatString(score);
}

void RankItem::UpdateRank(int updatedScore, float duration, float scaleDuration,
                          std::function<void()> onComplete) {
    const int newRank = ScoreToRank(updatedScore);
    eng::Transform& t = Transform();
    // The two counters below take this transform as their target, so a new call also stops
    // counters still running from the last one.
    eng::TweenManager::Kill(&t);
    eng::DoScale(t, kPulseScale, scaleDuration).SetUnscaledTime();

    eng::Ref<eng::Label> rankLabel = rankText;
    eng::Ref<eng::Label> scoreLabel = scoreText;
    // The getter and setter share this running value and outlive the call, hence the shared
    // pointer. It starts from the rank of the last initialisation, not from what the label shows.
    auto shownRank = std::make_shared<float>(static_cast<float>(rank));
    auto shownScore = std::make_shared<float>(static_cast<float>(score));
    eng::TweenManager::To([shownRank] { return *shownRank; },
                          [shownRank, rankLabel](float v) {
                              *shownRank = v;
                              // The cast drops the fraction: on the way from 20 to 12, a value of
                              // 15.7 shows as #15.
                              if (eng::Label* l = rankLabel.Get()) l->text = RankLabel(static_cast<int>(v));
                          },
                          static_cast<float>(newRank), duration)
        .SetDelay(scaleDuration)
        .SetTarget(&t)
        .SetUnscaledTime();

    eng::Ref<RankItem> self(this);
    eng::TweenManager::To([shownScore] { return *shownScore; },
                          [shownScore, scoreLabel](float v) {
                              *shownScore = v;
                              if (eng::Label* l = scoreLabel.Get())
                                  l->text = Utils::ToFormatString(static_cast<int>(v));
                          },
                          static_cast<float>(updatedScore), duration)
        .SetDelay(scaleDuration)
        .SetTarget(&t)
        .SetUnscaledTime()
        .OnComplete([self, scaleDuration, done = std::move(onComplete)] {
            RankItem* row = self.Get();
            // If the row is gone by now, the caller's onComplete is not run.
            if (!row) return;
            eng::DoScale(row->Transform(), 1.0f, scaleDuration).SetUnscaledTime().OnComplete([self, done] {
                if (self && done) done();
            });
        });
}
