#pragma once
// A coin shower: coin icons burst out of a point, scatter inside a box, fly to the coin
// counter's icon, and each arrival credits its share of the reward (and pulses the icon).
// The shares add up exactly to the reward: `loops` coins of value / loops, the last one
// also carrying the remainder. A coin credits only when it arrives; one destroyed on the way
// credits nothing.
//
// The shower runs as a routine of this component: disabling or destroying it ends the
// remaining spawns, while coins already in flight finish. The fields are set by the
// template; the corners are read again before every coin.
//
// A shower with creditOnArrival off only shows coins that were credited already (a reward
// that must not be lost while its coins fly): the coins are counted as on their way until
// each lands, or until it can no longer land (its shower stopped, it was destroyed), and
// coin counters show the balance minus the coins on their way (MoneyTween).
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Relay.h"
#include "engine/core/Routine.h"
#include "foundation/ZelBehaviour.h"

#include <glm/vec3.hpp>

namespace eng {
class Template;
class Transform;
} // namespace eng

class MoneyClaimFx : public ZelBehaviour {
public:
    // The coin icon of the balance display: coins fly to it and it pulses on each arrival.
    eng::Ref<eng::Transform> moneyIcon;
    // The default point where coins appear.
    eng::Ref<eng::Transform> spawnTrans;
    // Two corners of the box in which the coins scatter.
    eng::Ref<eng::Transform> maxRdTrans;
    eng::Ref<eng::Transform> minRdTrans;
    // One flying coin.
    const eng::Template* coinTemplate = nullptr;
    // Whether a landing coin credits its share (off: the coins show a credited reward).
    bool creditOnArrival = true;

    // Coins already credited whose coins of a showing shower have not landed yet.
    static int CoinsOnTheWay() { return _coinsOnTheWay; }
    // Raised whenever CoinsOnTheWay drops (a coin landed or was given up).
    static eng::Relay<>& OnCoinsLanded();

    // Starts a shower of `value` coins in `loops` coins (at least 1), one every `interval`
    // seconds of game time, from `spawn` (null: from spawnTrans), the first one after
    // `delay` seconds of game time.
    void ClaimMoney(int value, eng::Transform* spawn, int loops, float interval, float delay = 0.0f);
    // The shower's routine, coins appearing at spawnTrans + spawnOffset; not started.
    eng::Routine ClaimMoneyRoutine(int value, glm::vec3 spawnOffset, int loops, float interval,
                                   float delay = 0.0f);

private:
    struct Share;
    // Sends one coin worth `value` on its way; `shown`: a coin of a credited reward.
    void SpawnMoney(int value, glm::vec3 spawnOffset, std::shared_ptr<Share> shown);
    void CalculateSpawnBounds();

    static inline int _coinsOnTheWay = 0;

    glm::vec3 _maxRdPos{0.0f};
    glm::vec3 _minRdPos{0.0f};
};
