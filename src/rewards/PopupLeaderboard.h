#pragma once
// The leaderboard popup: adds a level's score to the player's score and shows the climb.
//
//   Show(lvScore)  opens the popup; the standing decay of the time away is applied (the
//                  score offset grows by decreaseRankScoreOffset per decreaseRankTimeInterval
//                  beyond minDecreaseRankOfflineTime since lastTimeLogOut, which is then reset)
//   initialised    rows between the old and the new rank are built (D + 5 rows for a climb of
//                  D < 16 ranks, else 20 with a sampled middle) and the list sits at the old rank
//   1 s later      the score is added; the player's row counts to the new rank and score while
//                  the list scrolls to the new rank (1.3 s)
//   outcome        a new tier: the tier display pulses and the new tier's reward (shown since
//                  the popup opened) is paid, then the continue button appears; within 10
//                  points of the next tier: the add-rank offer, and its refuse button 2 s
//                  later; otherwise the continue button
//
// AddRank adds the missing points of the offer (no price) and climbs again. Everything runs
// on real time: the popup opens over a frozen battle. Closing the popup before the climb
// still credits the level's score.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/TierConfig.h"
#include "ui/ConcretePanel.h"

namespace eng {
class GameObject;
class Label;
class RectTransform;
class ScrollRect;
class Template;
class Transform;
} // namespace eng
class RankItem;
class TierBadge;
class TierReward;
class ZelButton;

class PopupLeaderboard : public ConcretePanel<PopupLeaderboard, UiPanelType::PopupLeaderboard> {
public:
    // The most points the add-rank offer adds.
    static constexpr int MaximumRankDiffToOfferNextTier = 10;
    // Real seconds from the opening to the climb, and of its parts.
    static constexpr float kClimbDelay = 1.0f;
    static constexpr float kCountTime = 1.0f;
    static constexpr float kPulseTime = 0.3f;
    // Real seconds from the offer to its refuse button.
    static constexpr float kRefuseDelay = 2.0f;

    enum class Outcome { None, TierUp, Offer, Continue };

    // Set in the template.
    eng::Ref<TierBadge> tierIcon;
    eng::Ref<eng::Label> tierLabel;
    eng::Ref<eng::Label> tierMinScoreLabel;
    eng::Ref<eng::Label> tierMaxScoreLabel;
    // Shown only while a next tier exists (the upper end of the tier range).
    std::vector<eng::Ref<eng::GameObject>> maxScores;
    eng::Ref<eng::GameObject> nextTierReward;
    eng::Ref<TierReward> tierReward;
    eng::Ref<eng::ScrollRect> scrollRect;
    // The list's content; a vertical layout orders its rows.
    eng::Ref<eng::Transform> rankItemContainer;
    // The player's own row, fixed over the middle of the list.
    eng::Ref<RankItem> playerRank;
    // Copied once per row; its instance carries a RankItem.
    const eng::Template* rankItemTemplate = nullptr;
    eng::Ref<ZelButton> continueButton;
    eng::Ref<ZelButton> addRankButton;
    eng::Ref<ZelButton> refuseAddRankButton;
    eng::Ref<eng::Label> addRankLabel;

    // Opens the popup and adds `lvScore` (0 or more; less counts as 0) to the player's score.
    static PopupLeaderboard* Show(int lvScore);
    // Runs Init(lvScore) unless the popup is already initialised.
    void OnAppear(int lvScore);
    void OnAppear() override { OnAppear(_showLevelScore); }
    // The base disappear step; a climb that has not happened yet is credited now.
    void OnDisappear() override;

    // Bound to the add-rank button: climbs by the points missing to the next tier when they
    // are 1 to MaximumRankDiffToOfferNextTier; otherwise nothing happens.
    void AddRank();

    // The rows of the current opening, top to bottom.
    const std::vector<eng::Ref<RankItem>>& RankItems() const { return _rankItems; }
    // The ranks the rows were built for (also those of invisible rows, 0 or less).
    const std::vector<int>& RowRanks() const { return _rowRanks; }
    // The ranks before and after the level of the current opening.
    int OldRank() const { return _oldRank; }
    int NewRank() const { return _newRank; }
    // What the last climb ended with (None until it ends).
    Outcome LastOutcome() const { return _outcome; }
    // The player's tier and the one above it, if any.
    const std::optional<TierConfig>& CurrentTier() const { return _currentTierConfig; }
    const std::optional<TierConfig>& NextTier() const { return _nextTierConfig; }

    // The add-rank offer's text for `points` missing points.
    static std::string OfferText(int points);
    // The ranks of the rows for a climb from `cur` to `tgt`, top to bottom.
    static std::vector<int> RowsForClimb(int cur, int tgt);
    // The score offset an absence of `elapsedSeconds` adds (0 or more).
    static int DecayOffset(std::int64_t elapsedSeconds, int minOfflineSeconds, int intervalSeconds,
                           int offsetPerStep);

private:
    void Init(int lvScore);
    void UpdateRank();
    bool UpdateTier();
    void UpdateTierReward();
    bool GetTierConfig();
    void ShowOutcome();
    void ApplyDecay();
    RankItem* FirstRowOfRank(int rank) const;
    void StopTimers();
    // Adds the level score to the player's score unless that was done already.
    void CreditLevelScore();
    std::vector<TierConfig> OrderedTiers() const;

    std::optional<TierConfig> _currentTierConfig;
    std::optional<TierConfig> _nextTierConfig;
    // Index of the current tier in the ordered list (-1 before the first lookup).
    int _currentTierIndex = -1;
    int _levelScore = 0;
    // The level score has not been added to the player's score yet.
    bool _levelScorePending = false;
    std::vector<eng::Ref<RankItem>> _rankItems;
    std::vector<int> _rowRanks;
    int _oldRank = 0;
    int _newRank = 0;
    Outcome _outcome = Outcome::None;
    eng::Tween _climbCall;
    eng::Tween _scrollTween;
    eng::Tween _refuseCall;
    eng::Tween _continueCall;

    static inline int _showLevelScore = 0;
};
