/*
 * Plays one score climb as a chain of delayed calls and tweens: Init builds the rows and schedules
 * UpdateRank, which credits the score and starts the scroll, whose end runs ShowOutcome. Init
 * needs the player's score without the new level's points, since both the old rank and the tier to
 * compare with are taken from it. The pending flag ties the steps together, so the level score is
 * credited once, whichever of the climb, a new Init or the closing comes first. AddRank feeds the
 * missing points back into Init and the chain starts over.
 */
#include "rewards/PopupLeaderboard.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/Utils.h"
#include "game/ConfigManager.h"
#include "game/DateTime.h"
#include "game/GameManager.h"
#include "rewards/RankItem.h"
#include "rewards/TierBadge.h"
#include "rewards/TierReward.h"
#include "ui/ZelButton.h"

namespace {

// The climb of 16 ranks or more shows 20 rows with ten sampled in the middle.
constexpr int kLongClimb = 16;
// With two rows beyond each end and three at either end of the climb, this makes 2 + 3 + 10 + 3 +
// 2 = 20 rows.
constexpr int kSamples = 10;
constexpr float kTierPulseScale = 1.05f;
constexpr float kTierPulseTime = 0.15f;

void SetShown(ZelButton* button, bool shown, bool instant) {
    if (!button) return;
    if (shown)
        button->Show(instant);
    else
        button->Hide(instant);
}

} // namespace

std::string PopupLeaderboard::OfferText(int points) {
    // "+{0} scores" with {0} = the points.
    return "+" + std::to_string(points) + " scores";
}

PopupLeaderboard* PopupLeaderboard::Show(int lvScore) {
    // The score travels through a static because the OnAppear override takes no argument; it is
    // cleared afterwards so that a later opening by another path adds 0.
    _showLevelScore = lvScore;
    PopupLeaderboard* popup = ConcretePanel::Show();
    _showLevelScore = 0;
    return popup;
}

void PopupLeaderboard::OnAppear(int lvScore) {
    if (isInited) return;
    UIPanel::OnAppear();
    Init(lvScore);
}

void PopupLeaderboard::OnDisappear() {
    // The timers go first, so no climb or button call fires on a popup that is closing.
    StopTimers();
    CreditLevelScore();
    ConcretePanel::OnDisappear();
}

void PopupLeaderboard::CreditLevelScore() {
    // NOTE: the score is the player's progress; a popup closed or reopened before its climb
    // (or taken down with the interface) must not lose it.
    if (!_levelScorePending) return;
    _levelScorePending = false;
    if (GameManager* gm = Gm()) {
        int& score = gm->data.user.score;
        score = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(score) + _levelScore,
                                                        std::numeric_limits<int>::max()));
    }
}

void PopupLeaderboard::StopTimers() {
    for (eng::Tween* tween : {&_climbCall, &_scrollTween, &_refuseCall, &_continueCall}) {
        tween->Kill();
        *tween = {};
    }
}

std::vector<int> PopupLeaderboard::RowsForClimb(int cur, int tgt) {
    // A smaller rank is better, so the list runs from above the target down to below the start.
    // From 50 to 40, d is 10 and the rows are 38 to 52, which is 15.
    const int d = cur - tgt;
    std::vector<int> ranks = {tgt - 2, tgt - 1};
    if (d < kLongClimb) {
        for (int r = tgt; r <= cur; ++r) ranks.push_back(r);
    } else {
        for (int r = tgt; r <= tgt + 2; ++r) ranks.push_back(r);
        // The samples spread over the climb in steps of d / 11. From 100 to 67, d is 33 and they
        // are 67, 70, 73 and so on to 94. The first sample repeats the target rank, so ranks in
        // the list are not unique.
        for (int k = 0; k < kSamples; ++k) {
            // Single precision, halves to the even neighbour.
            const float j = static_cast<float>(k) * static_cast<float>(d) / 11.0f;
            ranks.push_back(tgt + static_cast<int>(std::nearbyint(j)));
        }
        for (int r = cur - 2; r <= cur; ++r) ranks.push_back(r);
    }
    ranks.push_back(cur + 1);
    ranks.push_back(cur + 2);
    return ranks;
}

int PopupLeaderboard::DecayOffset(std::int64_t elapsedSeconds, int minOfflineSeconds, int intervalSeconds,
                                  int offsetPerStep) {
    if (intervalSeconds <= 0) return 0;
    // Only time beyond the minimum counts, in whole intervals: 10,000 s away with a minimum of
    // 3,600 and an interval of 1,800 gives 6,400 / 1,800 = 3 steps, and 2 points per step make 6.
    // A shorter absence or a clock set back gives no positive step.
    const std::int64_t steps = (elapsedSeconds - minOfflineSeconds) / intervalSeconds;
    if (steps <= 0 || offsetPerStep <= 0) return 0;
    // A clock far off (an old or damaged stamp) must not overflow the offset.
    const std::int64_t limit = std::numeric_limits<int>::max();
    if (steps > limit / offsetPerStep) return static_cast<int>(limit);
    return static_cast<int>(steps * offsetPerStep);
}

void PopupLeaderboard::ApplyDecay() {
    GameManager* gm = Gm();
    ConfigManager* config = Cfg();
    if (!gm || !config) return;
    UserData& user = gm->data.user;
    const ExtraFeatureConfig& c = config->gameCfg.extraFeatureConfig;
    const DateTime now = DateTime::Now();
    const std::int64_t elapsed = (now.Ticks() - user.lastTimeLogOut.Ticks()) / DateTime::TicksPerSecond;
    const int d = DecayOffset(elapsed, c.minDecreaseRankOfflineTime, c.decreaseRankTimeInterval,
                              c.decreaseRankScoreOffset);
    if (d > 0) {
        const std::int64_t total = static_cast<std::int64_t>(user.totalScoreOffset) + d;
        user.totalScoreOffset =
            static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
    }
    // The stamp moves even when no step was due, so the Init started by AddRank does not charge
    // the same absence again.
    user.lastTimeLogOut = now;
}

void PopupLeaderboard::Init(int lvScore) {
    StopTimers();
    // A score still waiting from the previous run must be added before _levelScore is overwritten
    // below.
    CreditLevelScore();
    SetShown(continueButton.Get(), false, true);
    SetShown(addRankButton.Get(), false, true);
    SetShown(refuseAddRankButton.Get(), false, true);
    _outcome = Outcome::None;

    // This sets the tier index that ShowOutcome later compares with, so it must run on the score
    // before the climb.
    UpdateTier();
    // Set up before the climb and not touched during it, so the reward ShowOutcome claims is the
    // one already on display.
    UpdateTierReward();

    _rankItems.clear();
    _rowRanks.clear();
    _levelScore = std::max(0, lvScore);
    _levelScorePending = true;

    // The decay must come before the offset is read, so that the player's row and the list rows
    // are ranked with the same, updated value.
    ApplyDecay();
    GameManager* gm = Gm();
    RankItem* player = playerRank.Get();
    const int score = gm ? gm->data.user.score : 0;
    const int offset = gm ? gm->data.user.totalScoreOffset : 0;
    if (player) {
        player->InitByScore(score, offset, true);
        _oldRank = player->rank;
        const std::int64_t after = static_cast<std::int64_t>(score) + _levelScore;
        _newRank = player->ScoreToRank(
            static_cast<int>(std::min<std::int64_t>(after, std::numeric_limits<int>::max())));
    }

    if (eng::Transform* container = rankItemContainer.Get()) {
        // Hidden at once (the layout skips them) and gone at the end of the frame.
        for (int i = 0; i < container->ChildCount(); ++i)
            container->GetChild(i)->GetGameObject().SetActive(false);
        Utils::DestroyChildren(*container);
        if (rankItemTemplate) {
            _rowRanks = RowsForClimb(_oldRank, _newRank);
            for (int r : _rowRanks) {
                eng::GameObject& copy = rankItemTemplate->Instantiate(container);
                RankItem* row = copy.GetComponent<RankItem>();
                if (!row) {
                    eng::Log::Error("PopupLeaderboard: the row template '" + rankItemTemplate->GetName() +
                                    "' has no RankItem");
                    break;
                }
                row->InitByRank(r, offset, false);
                _rankItems.emplace_back(row);
            }
        }
        // The new rows have no final positions until the layout runs, and the snap below needs
        // them.
        if (eng::RectTransform* rect = eng::RectTransform::Of(container->GetGameObject()))
            eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        eng::ScrollRect* scroll = scrollRect.Get();
        RankItem* from = FirstRowOfRank(_oldRank);
        if (scroll && from) {
            scroll->StopMovement();
            Utils::SnapTo(*scroll, *eng::RectTransform::Of(from->GetGameObject()), 0, 0);
        }
    }

    eng::Ref<PopupLeaderboard> self(this);
    _climbCall = eng::TweenManager::DelayedCall(
        kClimbDelay,
        [self] {
            if (PopupLeaderboard* popup = self.Get()) popup->UpdateRank();
        },
        true);
}

RankItem* PopupLeaderboard::FirstRowOfRank(int rank) const {
    // Both sizes are checked because a row build that broke off leaves _rankItems shorter than
    // _rowRanks. For a repeated rank the topmost row wins.
    for (size_t i = 0; i < _rankItems.size() && i < _rowRanks.size(); ++i)
        if (_rowRanks[i] == rank) return _rankItems[i].Get();
    return nullptr;
}

void PopupLeaderboard::UpdateRank() {
    _climbCall = {};
    GameManager* gm = Gm();
    if (!gm) return;
    UserData& user = gm->data.user;
    // The credit comes first because the count and the target rank below both read user.score.
    CreditLevelScore();
    RankItem* player = playerRank.Get();
    if (player) player->UpdateRank(user.score, kCountTime, kPulseTime, nullptr);

    eng::Ref<PopupLeaderboard> self(this);
    auto outcome = [self] {
        if (PopupLeaderboard* popup = self.Get()) {
            popup->_scrollTween = {};
            popup->ShowOutcome();
        }
    };
    eng::ScrollRect* scroll = scrollRect.Get();
    RankItem* to = player ? FirstRowOfRank(player->ScoreToRank(user.score)) : nullptr;
    if (scroll && to) {
        scroll->StopMovement();
        _scrollTween = Utils::SnapTo(*scroll, *eng::RectTransform::Of(to->GetGameObject()), kCountTime,
                                     kPulseTime, outcome);
        // On scaled time the scroll would stand still while the battle is frozen, and the outcome
        // with it.
        _scrollTween.SetUnscaledTime();
    } else {
        // Nothing to scroll: the outcome follows the count.
        _scrollTween = eng::TweenManager::DelayedCall(kCountTime + kPulseTime, outcome, true);
    }
}

void PopupLeaderboard::ShowOutcome() {
    const GameManager* gm = Gm();
    const int score = gm ? gm->data.user.score : 0;
    // UpdateTier is true only if the index moved since Init, that is, if the climb crossed into
    // another tier.
    if (UpdateTier()) {
        _outcome = Outcome::TierUp;
        for (eng::Transform* t : {tierIcon ? &tierIcon->GetTransform() : nullptr,
                                  tierLabel ? &tierLabel->GetTransform() : nullptr}) {
            if (!t) continue;
            // A pulse still running is stopped and the scale reset, so the new one starts from 1
            // and returns there instead of to a half-grown size.
            eng::TweenManager::Kill(t);
            t->SetLocalScale(glm::vec3(1.0f));
            eng::DoScale(*t, kTierPulseScale, kTierPulseTime)
                .SetLoops(2, eng::LoopType::Yoyo)
                .SetUnscaledTime();
        }
        if (TierReward* reward = tierReward.Get()) reward->ClaimReward();
        // The tier-up ends without a button of its own: the way out appears after the pulse.
        eng::Ref<PopupLeaderboard> self(this);
        _continueCall = eng::TweenManager::DelayedCall(
            2 * kTierPulseTime,
            [self] {
                if (PopupLeaderboard* popup = self.Get()) {
                    popup->_continueCall = {};
                    SetShown(popup->continueButton.Get(), true, false);
                }
            },
            true);
        return;
    }
    // The next tier lies above the score, so the difference is at least 1: a score of 95 with the
    // tier at 100 offers 5.
    if (_nextTierConfig && _nextTierConfig->scoreRequire - score <= MaximumRankDiffToOfferNextTier) {
        _outcome = Outcome::Offer;
        SetShown(addRankButton.Get(), true, false);
        if (eng::Label* label = addRankLabel.Get())
            label->text = OfferText(_nextTierConfig->scoreRequire - score);
        eng::Ref<PopupLeaderboard> self(this);
        _refuseCall = eng::TweenManager::DelayedCall(
            kRefuseDelay,
            [self] {
                if (PopupLeaderboard* popup = self.Get()) {
                    popup->_refuseCall = {};
                    SetShown(popup->refuseAddRankButton.Get(), true, false);
                }
            },
            true);
        return;
    }
    _outcome = Outcome::Continue;
    SetShown(continueButton.Get(), true, false);
}

void PopupLeaderboard::AddRank() {
    const GameManager* gm = Gm();
    if (!gm || !_nextTierConfig) return;
    const int diff = _nextTierConfig->scoreRequire - gm->data.user.score;
    if (diff >= 1 && diff <= MaximumRankDiffToOfferNextTier) Init(diff);
}

std::vector<TierConfig> PopupLeaderboard::OrderedTiers() const {
    ConfigManager* config = const_cast<PopupLeaderboard*>(this)->Cfg();
    std::vector<TierConfig> tiers =
        config ? config->gameCfg.extraFeatureConfig.tierConfigs : std::vector<TierConfig>{};
    // Highest requirement first, so the tier above index i is i - 1. Tiers with equal requirements
    // keep their configured order.
    std::stable_sort(tiers.begin(), tiers.end(), [](const TierConfig& a, const TierConfig& b) {
        return a.scoreRequire > b.scoreRequire;
    });
    return tiers;
}

// Returns true when there is no next tier. With requirements 500, 200, 0 and a score of 250, the
// first one not above the score is 200 at index 1, and 500 becomes the next tier; at 600, index 0
// matches and nothing lies above.
bool PopupLeaderboard::GetTierConfig() {
    const std::vector<TierConfig> tiers = OrderedTiers();
    _nextTierConfig.reset();
    _currentTierConfig.reset();
    _currentTierIndex = -1;
    if (tiers.empty()) return true;
    const GameManager* gm = Gm();
    const int score = gm ? gm->data.user.score : 0;
    _currentTierConfig = tiers.front();
    _currentTierIndex = 0;
    for (size_t i = 0; i < tiers.size(); ++i) {
        if (tiers[i].scoreRequire > score) continue;
        _currentTierConfig = tiers[i];
        _currentTierIndex = static_cast<int>(i);
        if (i == 0) return true;
        _nextTierConfig = tiers[i - 1];
        return false;
    }
    return true;
}

bool PopupLeaderboard::UpdateTier() {
    // Saved before GetTierConfig overwrites it. The first lookup that finds tiers moves the index
    // from -1 and so counts as a change, which Init ignores.
    const int before = _currentTierIndex;
    const bool top = GetTierConfig();
    for (const eng::Ref<eng::GameObject>& object : maxScores)
        if (eng::GameObject* o = object.Get()) o->SetActive(!top);
    if (_currentTierConfig) {
        if (eng::Label* label = tierMinScoreLabel.Get())
            label->text = (top ? ">" : "") + Utils::ToFormatString(_currentTierConfig->scoreRequire);
        if (TierBadge* badge = tierIcon.Get()) badge->SetIcon(_currentTierConfig->icon);
        if (eng::Label* label = tierLabel.Get()) label->text = _currentTierConfig->tierName + " Tier";
    }
    if (!top && _nextTierConfig)
        if (eng::Label* label = tierMaxScoreLabel.Get())
            label->text = Utils::ToFormatString(_nextTierConfig->scoreRequire);
    return _currentTierIndex != before;
}

void PopupLeaderboard::UpdateTierReward() {
    const bool top = GetTierConfig();
    if (eng::GameObject* box = nextTierReward.Get()) box->SetActive(!top);
    // At the top the reward widget keeps its last setup, since its box is hidden.
    if (top || !_nextTierConfig) return;
    if (TierReward* reward = tierReward.Get()) {
        if (_nextTierConfig->rewardType == RewardType::Gift)
            reward->InitGift();
        else
            reward->InitCoin(_nextTierConfig->coinRewardValue);
    }
}
