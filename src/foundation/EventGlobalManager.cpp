/*
 * One endless routine dispatches the tick, then waits a second before repeating.
 */
#include "foundation/EventGlobalManager.h"

#include "foundation/Yielders.h"

void EventGlobalManager::Start() { StartRoutine(Tick()); }

eng::Routine EventGlobalManager::Tick() {
    for (;;) {
        OnEverySecondTick.Dispatch();
        co_await Yielders::Get(1);
    }
}
