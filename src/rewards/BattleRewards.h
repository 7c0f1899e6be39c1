#pragma once
// What a finished battle gives the player, and when it is shown. It lives in the gameplay
// scene and hears the battle controller's onBattleEnd:
//
//   score  levelScoreBase + levelScorePerDefeat for every fighter defeated, of either side
//   key    with keyDropChance, while fewer than three keys are held, a key drops where a
//          defeated fighter lies (the one nearest the middle of the view, so it is seen)
//   shown  kResultPause real seconds after the result title, the leaderboard opens with the
//          score and climbs; kKeyDelay later the key flies from the fighter into the key
//          strip (OnCollectKey)
//
// A scene reload (a restart) before the leaderboard opened credits the score and the key
// at once, so a quick restart never loses them. The random draw uses the game's seeded
// source: the same battle gives the same drop. A battle watched again (UnitController::IsReplay)
// gives nothing: it was paid for when it was fought.
#include <optional>

#include <glm/vec3.hpp>

#include "battle/UnitController.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "foundation/ZelBehaviour.h"

class ExtraFeatureConfig;

class BattleRewards : public ZelBehaviour {
public:
    // Real seconds from the result title to the leaderboard.
    static constexpr float kResultPause = 1.5f;
    // Real seconds from the leaderboard's opening to the key's flight.
    static constexpr float kKeyDelay = 0.4f;

    // What one battle earned.
    struct Earnings {
        int levelScore = 0;
        // Where the key drops; none when no key dropped.
        std::optional<glm::vec3> keyAt;
        int defeated = 0;
    };

    // The earnings of the battle `controller` has just ended (draws the key's chance).
    static Earnings Evaluate(const UnitController& controller, const ExtraFeatureConfig& config,
                             int keysHeld);

    // The earnings of the last battle, until they are shown (or credited).
    const std::optional<Earnings>& Pending() const { return _pending; }

public: // engine hooks
    void Start() override;
    void OnDestroy() override;

private:
    // Listener of the controller's onBattleEnd.
    void OnBattleEnd(BattleResult result);
    void ShowEarnings();
    void CreditPending();

    eng::Ref<UnitController> _controller;
    std::optional<Earnings> _pending;
    eng::Tween _showCall;
};
