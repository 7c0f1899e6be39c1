/*
 * Derives the calendar's look from the stored claim count and last claim time, and redoes it in
 * UpdateTimer whenever something may have changed. Init fills the day widgets and hands the same
 * refresh callback to each, while the hub's tick drives the countdown and the change at midnight.
 * Apart from SkipDay, the code here only reads the record.
 */
#include "rewards/PopupDailyReward.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Utils.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "rewards/DailyRewardItem.h"

bool PopupDailyReward::IsClaimable() {
    const GameManager* gm = GameManager::Instance();
    return gm && IsClaimable(DateTime::Now(), gm->data.user.lastDailyRewardClaimTime);
}

bool PopupDailyReward::IsClaimable(const DateTime& now, const DateTime& last) {
    if (now.Day() > last.Day()) return true;
    if (now.Month() > last.Month()) return true;
    return now.Year() > last.Year();
}

int PopupDailyReward::GetRemainTime() { return GetRemainTime(DateTime::Now()); }

int PopupDailyReward::GetRemainTime(const DateTime& now) {
    // Date() drops the time of day, so adding one day gives the coming midnight. The division cuts
    // fractions, so half a second before midnight gives 0.
    const DateTime midnight = now.Date() + std::chrono::days(1);
    return static_cast<int>((midnight - now).count() / DateTime::TicksPerSecond);
}

void PopupDailyReward::SkipDay() {
    if (GameManager* gm = Gm()) gm->data.user.lastDailyRewardClaimTime = DateTime::MinValue();
    // Refreshing here shows the claim at once instead of at the next tick.
    UpdateTimer();
}

void PopupDailyReward::OnAppear() {
    if (isInited) return;
    UIPanel::OnAppear();
    Init();
}

void PopupDailyReward::OnDisappear() { ConcretePanel::OnDisappear(); }

void PopupDailyReward::RegisterEvent() {
    if (EventGlobalManager* hub = Evm()) {
        // The hub is remembered so that UnregisterEvent detaches from the very one that was
        // joined, and does nothing if it is gone.
        _hub = hub;
        hub->OnEverySecondTick.AddListener(this, &PopupDailyReward::UpdateTimer);
    }
}

void PopupDailyReward::UnregisterEvent() {
    if (EventGlobalManager* hub = _hub.Get())
        hub->OnEverySecondTick.RemoveListener(this, &PopupDailyReward::UpdateTimer);
}

void PopupDailyReward::Init() {
    const ConfigManager* cfg = Cfg();
    // Used when there is no configuration, so that values can bind by reference without copying
    // the list.
    const std::vector<int> none;
    const std::vector<int>& values = cfg ? cfg->gameCfg.extraFeatureConfig.dailyRewardCoinRewardValues : none;
    eng::Ref<PopupDailyReward> self(this);
    auto refresh = [self] {
        if (PopupDailyReward* p = self.Get()) p->UpdateTimer();
    };
    for (size_t i = 0; i < dailyRewardItems.size(); ++i) {
        DailyRewardItem* item = dailyRewardItems[i].Get();
        if (!item) continue;
        if (i + 1 == dailyRewardItems.size()) {
            item->InitGift(refresh);
        } else {
            // The loader guarantees a value per coin day; a shorter list repeats its last value.
            const int value = values.empty() ? 0 : values[std::min(i, values.size() - 1)];
            item->InitCoin(value, refresh);
        }
    }
    UpdateTimer();
}

void PopupDailyReward::UpdateTimer() {
    const GameManager* gm = Gm();
    if (!gm) return;
    const int count = gm->data.user.dailyRewardClaimedCount;
    const bool available = IsClaimable();
    if (eng::GameObject* o = claimable.Get()) o->SetActive(available);
    if (eng::GameObject* o = notClaimable.Get()) o->SetActive(!available);
    if (!available)
        if (eng::Label* l = timer.Get()) l->text = Utils::ToTimeFormat(GetRemainTime());
    // The double remainder keeps p in 0 to 6 even for a negative count: 9 gives 2, so days 1 and 2
    // show claimed and day 3 is next; 7 gives 0 and starts a new cycle; -1 gives 6.
    const int p = ((count % kCycle) + kCycle) % kCycle;
    for (size_t i = 0; i < dailyRewardItems.size(); ++i) {
        DailyRewardItem* item = dailyRewardItems[i].Get();
        if (!item) continue;
        const int index = static_cast<int>(i);
        if (index < p)
            item->SetStatus(DailyRewardItem::Status::Claimed);
        else if (index == p && available)
            item->SetStatus(DailyRewardItem::Status::Claimable);
        else
            item->SetStatus(DailyRewardItem::Status::NotClaimable);
    }
}
