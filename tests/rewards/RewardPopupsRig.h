#pragma once
// The reward popups on the real game, headless: the battle screens' rig with the reward
// popups' templates listed, the device's clock in UTC and set by the test, and helpers to
// reach the popups' controls and to tap them through the real ray caster.
#include <chrono>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "game/DateTime.h"
#include "game/GameTestSupport.h"
#include "rewards/PopupDailyReward.h"
#include "rewards/PopupLuckyWheel.h"
#include "rewards/PopupOfflineReward.h"
#include "rewards/PopupOnlineReward.h"
#include "screens/ScreenRig.h"
#include "ui/MoneyClaimFx.h"
#include "ui/ZelButton.h"

namespace rewardtest {

class RewardPopupsRig : public screentest::ScreenRig {
protected:
    RewardPopupsRig() : _zone("UTC0") {
        config->uiConfig.panelInstances.insert(
            config->uiConfig.panelInstances.end(),
            {"PopupDailyReward", "PopupLuckyWheel", "PopupOnlineReward", "PopupOfflineReward"});
        SetNow(DateTime(2024, 3, 10, 12, 0, 0));
        DateTime::SetClock([this] { return _now; });
    }
    ~RewardPopupsRig() override { DateTime::SetClock({}); }

    // The device's local time (UTC in this rig).
    void SetNow(const DateTime& local) {
        const std::int64_t ticks = local.Ticks() - DateTime(1970, 1, 1).Ticks();
        _now = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(DateTime::Duration(ticks)));
    }
    void Advance(std::chrono::seconds s) { _now += s; }

    UserData& User() { return GameManager::Instance()->data.user; }
    // A child of `root` by path, as a component of type T.
    template <class T = ZelButton>
    T& Child(const eng::Component& root, const char* path) {
        eng::Transform* t = root.GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t->GetGameObject().GetComponent<T>();
    }
    eng::Transform& EntryButton(const char* name) {
        return *ArrangeTeamScreen::Instance()->GetTransform().Find(name);
    }
    // Frames until the coins on their way have landed.
    void LandCoins() {
        for (int i = 0; i < 600 && MoneyClaimFx::CoinsOnTheWay() > 0; ++i) Frame();
    }
    // Frames of `seconds` game seconds (the per-second tick runs on game time).
    void Seconds(double seconds) { Frame(static_cast<int>(seconds * 60 + 0.5)); }

private:
    gametest::ScopedTimeZone _zone;
    std::chrono::system_clock::time_point _now;
};

} // namespace rewardtest
