#pragma once
// The common part of the reward entry buttons (daily calendar, lucky wheel, online gift):
// a round icon button that opens its popup (bound in the template), an attention dot and a
// label under the icon, refreshed when the button is enabled and on every tick of the event
// hub while it stays enabled.
#include <string>

#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class GameObject;
class Label;
} // namespace eng
class EventGlobalManager;

class RewardEntryButton : public ZelBehaviour {
public:
    // Set in the template: the countdown label (may be empty) and the attention dot.
    eng::Ref<eng::Label> timer;
    eng::Ref<eng::GameObject> notif;

    // Opens the button's popup.
    virtual void OpenPopup() = 0;

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Reads the feature's state and shows it (ShowState).
    virtual void Refresh() = 0;
    // The dot shown while `ready`; the label reads `readyText` then, else the compact
    // countdown of `remain` seconds.
    void ShowState(bool ready, const char* readyText, int remain);

private:
    eng::Ref<EventGlobalManager> _hub;
};
