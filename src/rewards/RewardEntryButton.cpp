/*
 * Keeps a reward button's dot and label current by calling the derived class's Refresh on enabling
 * and on every hub tick.
 */
#include "rewards/RewardEntryButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Utils.h"

void RewardEntryButton::OnEnable() {
    if (EventGlobalManager* hub = Evm()) {
        _hub = hub;
        hub->OnEverySecondTick.AddListener(this, &RewardEntryButton::Refresh);
    }
    // Shows the right state at once, even without a hub.
    Refresh();
}

void RewardEntryButton::OnDisable() {
    // Uses the hub stored by OnEnable, where the listener was added.
    if (EventGlobalManager* hub = _hub.Get())
        hub->OnEverySecondTick.RemoveListener(this, &RewardEntryButton::Refresh);
}

void RewardEntryButton::ShowState(bool ready, const char* readyText, int remain) {
    if (eng::GameObject* dot = notif.Get()) dot->SetActive(ready);
    if (eng::Label* label = timer.Get()) label->text = ready ? readyText : Utils::ToTimeFormatCompact(remain);
}
