/*
 * Turns the end of a battle into earnings, holds them in _pending through a short pause, then
 * shows them. Start subscribes to the controller, OnBattleEnd evaluates and schedules, and
 * ShowEarnings hands the score to the leaderboard and announces the key. If another battle ends or
 * the object is destroyed during the pause, CreditPending writes the earnings straight into the
 * player's data. Both ways out empty _pending, so one battle's earnings are not paid by both.
 */
#include "rewards/BattleRewards.h"

#include <limits>

#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "foundation/EventGlobalManager.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "rewards/PopupLeaderboard.h"

namespace {

// Prefers the unit's centre and falls back to its own transform when it has none.
glm::vec3 WhereItLies(Unit& unit) {
    if (eng::Transform* centre = unit.Center()) return centre->GetPosition();
    return unit.GetTransform().GetPosition();
}

} // namespace

BattleRewards::Earnings BattleRewards::Evaluate(const UnitController& controller,
                                                const ExtraFeatureConfig& config, int keysHeld) {
    Earnings earnings;
    std::vector<glm::vec3> fallen;
    // Goes through both teams, blue first, skipping references whose unit no longer exists. That
    // order also decides which fighter is the fallback place for the key.
    for (const auto* team : {&controller.BlueUnits(), &controller.RedUnits()})
        for (const eng::Ref<Unit>& ref : *team)
            if (Unit* unit = ref.Get(); unit && unit->Health() <= 0) fallen.push_back(WhereItLies(*unit));
    earnings.defeated = static_cast<int>(fallen.size());
    // Added up in 64 bits and capped at the int maximum, so large configured values cannot wrap
    // round. With a base of 50 and 10 per defeat, 7 defeated fighters give 120.
    const std::int64_t score = static_cast<std::int64_t>(config.levelScoreBase) +
                               static_cast<std::int64_t>(config.levelScorePerDefeat) * earnings.defeated;
    earnings.levelScore = static_cast<int>(std::min<std::int64_t>(score, std::numeric_limits<int>::max()));

    // The draw is made for every battle, so the random sequence does not depend on the keys.
    const bool lucky = eng::Random::Value() < config.keyDropChance;
    // The comparison above is strict, so a chance of 0 never drops a key. A lucky draw is still
    // dropped when nobody fell or the player already holds the maximum.
    if (!lucky || fallen.empty() || keysHeld >= UserData::MaxKeyCount) return earnings;
    // The fallen fighter nearest the middle of the view, so the key is seen where it drops.
    const eng::Camera* camera = eng::Camera::Main();
    // Stays the answer when there is no camera or when no fallen fighter is in front of it.
    glm::vec3 best = fallen.front();
    if (camera) {
        const glm::ivec4 rect = camera->PixelRect();
        // The rectangle holds x, y, width and height, so a view starting at x 100 and 800 wide has
        // its middle at 500.
        const glm::vec2 middle(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f);
        float bestDistance = std::numeric_limits<float>::max();
        for (const glm::vec3& p : fallen) {
            const glm::vec3 screen = camera->WorldToScreenPoint(p);
            // A point behind the camera still projects to screen coordinates, and could wrongly
            // win as the nearest.
            if (screen.z <= 0) continue;
            const float d = glm::distance(glm::vec2(screen), middle);
            // Strictly less, so of two equally near fighters the first one found is kept.
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
    }
    earnings.keyAt = best;
    return earnings;
}

void BattleRewards::Start() {
    UnitController* controller = UnitController::Instance();
    if (!controller) return;
    _controller = controller;
    controller->onBattleEnd.AddListener(this, &BattleRewards::OnBattleEnd);
}

void BattleRewards::OnBattleEnd(BattleResult) {
    UnitController* controller = _controller.Get();
    ConfigManager* config = Cfg();
    GameManager* gm = Gm();
    if (!controller || !config || !gm) return;
    // A battle watched again was paid for when it was fought.
    if (controller->IsReplay()) return;
    // A second end before the first was shown (not a flow the game has) still pays the first.
    CreditPending();
    _pending = Evaluate(*controller, config->gameCfg.extraFeatureConfig, gm->data.user.KeyCount());
    // The delayed call can outlive this object, so it holds a Ref and does nothing once the object
    // is gone.
    eng::Ref<BattleRewards> self(this);
    _showCall = eng::TweenManager::DelayedCall(
        kResultPause,
        [self] {
            if (BattleRewards* rewards = self.Get()) rewards->ShowEarnings();
        },
        true);
}

void BattleRewards::ShowEarnings() {
    _showCall = {};
    if (!_pending) return;
    const Earnings earnings = *_pending;
    // Emptied before the leaderboard opens, so a CreditPending from here on finds nothing to pay a
    // second time.
    _pending.reset();
    if (!PopupLeaderboard::Show(earnings.levelScore)) {
        // No leaderboard to show it on: the score still counts.
        if (GameManager* gm = Gm()) gm->data.user.score += earnings.levelScore;
    }
    if (!earnings.keyAt) return;
    // The position is copied into the call, which needs nothing from this object. The key is not
    // added to the player's count here; the event only carries the place where it dropped.
    const glm::vec3 at = *earnings.keyAt;
    eng::TweenManager::DelayedCall(
        kKeyDelay,
        [at] {
            if (EventGlobalManager* hub = EventGlobalManager::Instance()) hub->OnCollectKey.Dispatch(at);
        },
        true);
}

// Pays without any display. The scheduled call is killed first, and with nothing pending the
// player's data stays untouched.
void BattleRewards::CreditPending() {
    _showCall.Kill();
    _showCall = {};
    if (!_pending) return;
    if (GameManager* gm = Gm()) {
        UserData& user = gm->data.user;
        // Widened before adding and capped, so a score near the int maximum stops there instead of
        // overflowing.
        user.score = static_cast<int>(std::min<std::int64_t>(
            static_cast<std::int64_t>(user.score) + _pending->levelScore, std::numeric_limits<int>::max()));
        if (_pending->keyAt) user.KeyCount(user.KeyCount() + 1);
    }
    _pending.reset();
}

void BattleRewards::OnDestroy() {
    // Credits first, while the earnings are still held. The controller may already have been
    // destroyed, hence the check before unsubscribing.
    CreditPending();
    if (UnitController* controller = _controller.Get())
        controller->onBattleEnd.RemoveListener(this, &BattleRewards::OnBattleEnd);
}
