#pragma once
// The seven-day calendar: once per calendar day of the device's local time the player
// claims the next day (days 1 to 6 pay coins, day 7 a gift). The state is the pair
// (UserData::dailyRewardClaimedCount, lastDailyRewardClaimTime); the days' statuses are
// derived from it on every refresh: at opening, after a claim and on every tick of the
// event hub while open, so midnight makes the next day claimable without reopening.
//
// Nothing is saved here: the record is written at the game manager's next log-out point.
#include <vector>

#include "engine/core/Object.h"
#include "game/DateTime.h"
#include "ui/ConcretePanel.h"

namespace eng {
class GameObject;
class Label;
} // namespace eng
class DailyRewardItem;
class EventGlobalManager;

class PopupDailyReward : public ConcretePanel<PopupDailyReward, UiPanelType::PopupDailyReward> {
public:
    // The length of the calendar's cycle, whatever the number of day widgets.
    static constexpr int kCycle = 7;

    // Set in the template: the day widgets in calendar order (six coin days, the gift day
    // last), the group shown while a claim is available and the one holding the countdown.
    std::vector<eng::Ref<DailyRewardItem>> dailyRewardItems;
    eng::Ref<eng::GameObject> claimable;
    eng::Ref<eng::GameObject> notClaimable;
    eng::Ref<eng::Label> timer;

    // Whether a claim is available now (local time against the last claim).
    static bool IsClaimable();
    // The rule itself: the day of month, else the month, else the year of `now` greater than
    // that of `last`. Components compared one by one, so a clock set back can still find a
    // greater day of month.
    static bool IsClaimable(const DateTime& now, const DateTime& last);
    // Whole seconds from now to the next local midnight (0 to 86,400).
    static int GetRemainTime();
    static int GetRemainTime(const DateTime& now);

    // Makes a claim available at once (the last claim becomes the minimum date-time).
    void SkipDay();

    void OnAppear() override;
    void OnDisappear() override;

protected:
    void RegisterEvent() override;
    void UnregisterEvent() override;

private:
    void Init();
    // Shows the claimable group or the countdown, and every day's status.
    void UpdateTimer();

    eng::Ref<EventGlobalManager> _hub;
};
