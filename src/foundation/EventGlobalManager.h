#pragma once
// The game's global event hub: one relay per application-level event, and the
// once-per-second tick (on game time) that refreshes every reward countdown.
#include <glm/glm.hpp>

#include "engine/core/Relay.h"
#include "engine/core/Routine.h"
#include "foundation/BattleResult.h"
#include "foundation/Singleton.h"

class EventGlobalManager : public Singleton<EventGlobalManager> {
public:
    eng::Relay<> OnChangeName;
    eng::Relay<> OnFinishLoadScene;
    eng::Relay<> OnGameInited;
    eng::Relay<> OnStartLoadScene;
    eng::Relay<> OnUpdateSetting;
    // true: the balance changed; false: a purchase was refused for lack of money.
    eng::Relay<bool> OnMoneyChange;
    eng::Relay<> OnEverySecondTick;
    // A world position from which a collected key flies to the key counter.
    eng::Relay<glm::vec3> OnCollectKey;
    // A battle's result, announced once the end-of-battle freeze has completed, before the
    // battle controller's own onBattleEnd; the play screen listens while it is open.
    eng::Relay<BattleResult> OnBattleEnd;

public: // engine hooks
    // First activation: starts the tick, whose first dispatch happens at once.
    void Start() override;

private:
    eng::Routine Tick();
};
