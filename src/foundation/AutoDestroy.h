#pragma once
// Ends its object's use after `timeOut` seconds of game time since it was last enabled or
// spawned: deactivates it, returns it to its named pool, or destroys it.
#include "foundation/PoolHelper.h"
#include "foundation/ZelBehaviour.h"

enum class TypeDestroy { Disable = 0, Despawn = 1, Destroy = 2 };

class AutoDestroy : public ZelBehaviour {
public:
    Pool pool = Pool::None;
    float timeOut = 0.5f;
    TypeDestroy typeDestroy = TypeDestroy::Disable;

    void OnSpawned() override;
    // Ends the object's use now, the way typeDestroy says.
    void Action();

public: // engine hooks
    void OnEnable() override;
    void Update() override;

private:
    float _timeStart = 0;
};
