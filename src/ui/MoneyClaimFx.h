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
#include "engine/core/Object.h"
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

    // Starts a shower of `value` coins in `loops` coins (at least 1), one every `interval`
    // seconds of game time, from `spawn` (null: from spawnTrans).
    void ClaimMoney(int value, eng::Transform* spawn, int loops, float interval);
    // The shower's routine, coins appearing at spawnTrans + spawnOffset; not started.
    eng::Routine ClaimMoneyRoutine(int value, glm::vec3 spawnOffset, int loops, float interval);

private:
    // Sends one coin worth `value` on its way.
    void SpawnMoney(int value, glm::vec3 spawnOffset);
    void CalculateSpawnBounds();

    glm::vec3 _maxRdPos{0.0f};
    glm::vec3 _minRdPos{0.0f};
};
