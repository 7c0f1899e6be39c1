/*
 * Stamps the game clock on enable and on spawn; Update then measures from the latest stamp and
 * calls Action once the elapsed time is strictly greater than timeOut.
 */
#include "foundation/AutoDestroy.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

void AutoDestroy::OnEnable() { _timeStart = eng::Time::GetTime(); }

void AutoDestroy::OnSpawned() { _timeStart = eng::Time::GetTime(); }

void AutoDestroy::Update() {
    if (eng::Time::GetTime() - _timeStart > timeOut) Action();
}

void AutoDestroy::Action() {
    switch (typeDestroy) {
        case TypeDestroy::Disable:
            GetGameObject().SetActive(false);
            break;
        case TypeDestroy::Despawn:
            // With Pool::None, PoolHelper picks the pool from this object's name.
            PoolHelper::Despawn(GetGameObject(), pool);
            break;
        case TypeDestroy::Destroy:
            eng::Destroy(GetGameObject());
            break;
    }
}
